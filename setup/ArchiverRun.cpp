/*
 * Runs the archiver as a child process in the given folder with all three standard streams tied to
 * the null device, and follows it by polling rather than by signals. start records the start time.
 * poll compares the elapsed time against bound_; once the bound is passed it kills the process and
 * answers Overran from then on.
 */
#include "setup/ArchiverRun.h"

namespace setup {

void ArchiverRun::start(const QString &program, const QStringList &arguments, const QString &folder)
{
    process_.setWorkingDirectory(folder);
    process_.setStandardInputFile(QProcess::nullDevice());
    process_.setStandardOutputFile(QProcess::nullDevice());
    process_.setStandardErrorFile(QProcess::nullDevice());
    started_.start();
    process_.start(program, arguments);
}

ArchiverRun::State ArchiverRun::poll()
{
    if (overran_)
        return State::Overran;
    // Tells a process that never started apart from one that ran and exited.
    if (process_.state() == QProcess::NotRunning)
        return process_.error() == QProcess::FailedToStart ? State::NotStarted : State::Ended;
    if (std::chrono::milliseconds(started_.elapsed()) < bound_)
        return State::Running;
    overran_ = true;
    stop();
    return State::Overran;
}

void ArchiverRun::stop()
{
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.kill();
    // Waits at most one second for the killed process to end, so a poll that stops it blocks no
    // longer than that.
    process_.waitForFinished(1000);
}

} // namespace setup
