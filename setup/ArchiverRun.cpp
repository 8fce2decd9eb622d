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
    if (process_.state() == QProcess::NotRunning)
        return killed_ || process_.error() == QProcess::FailedToStart ? State::Failed : State::Ended;
    if (std::chrono::milliseconds(started_.elapsed()) < bound_)
        return State::Running;
    stop();
    return State::Failed;
}

void ArchiverRun::stop()
{
    if (process_.state() == QProcess::NotRunning)
        return;
    killed_ = true;
    process_.kill();
    process_.waitForFinished(1000);
}

} // namespace setup
