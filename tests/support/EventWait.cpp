/*
 * Waits by polling a condition between short runs of a local event loop, so timers, sockets and
 * queued events keep being delivered while a test waits.
 */
#include "tests/support/EventWait.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

namespace support {
namespace {

constexpr int PollMs = 5;

void runEventLoop(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

bool waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        // Checked only between polls, so a wait can overrun timeoutMs by about one 5 ms run plus
        // the condition's own time.
        if (deadline.hasExpired())
            return false;
        runEventLoop(PollMs);
    }
    return true;
}

void processEventsFor(int ms) { runEventLoop(ms); }

} // namespace support
