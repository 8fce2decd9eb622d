/*
 * Turns SIGTERM and SIGHUP into a byte on a non-blocking pipe whose read end a socket notifier
 * watches, so received is emitted from the event loop and not from the handler.
 */
#include "setup/TerminationSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace setup {
namespace {

constexpr int Handled[] = {SIGTERM, SIGHUP};

// Written by the handler, which may do nothing else.
volatile sig_atomic_t writeEnd = -1;

void onSignal(int number)
{
    // The write may change errno, which the interrupted code could still be about to read.
    const int savedErrno = errno;
    const char byte = static_cast<char>(number);
    [[maybe_unused]] const ssize_t written = ::write(writeEnd, &byte, 1);
    errno = savedErrno;
}

} // namespace

TerminationSignals::TerminationSignals(QObject *parent) : QObject(parent)
{
    // Without a pipe no handler is installed and the notifier stays null, which the destructor
    // takes to mean there is nothing to undo.
    if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    writeEnd = pipe_[1];
    notifier_ = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::drain);
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : Handled)
        ::sigaction(number, &action, nullptr);
}

TerminationSignals::~TerminationSignals()
{
    if (notifier_ == nullptr)
        return;
    for (const int number : Handled)
        ::signal(number, SIG_DFL);
    writeEnd = -1;
    ::close(pipe_[0]);
    ::close(pipe_[1]);
}

void TerminationSignals::drain()
{
    char bytes[16];
    // Signals that arrived together are drained in one go and give a single received.
    while (::read(pipe_[0], bytes, sizeof bytes) > 0) {
    }
    emit received();
}

} // namespace setup
