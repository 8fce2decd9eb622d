/*
 * Wraps a QTimer whose running state follows enabled_ and interval_. Every change to either goes
 * through rearm, which starts or stops the QTimer, and each timeout calls tick, which runs OnTimer
 * under guard.
 */
#include "platform/ui/Timer.h"

#include <algorithm>

namespace ui {

Timer::Timer(ErrorReport report)
    : report_(std::move(report))
{
    timer_.setTimerType(Qt::PreciseTimer);
    // The member timer_ is the connection's context, so the connection ends with it and tick is
    // never called on a destroyed Timer.
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { tick(); });
}

void Timer::setInterval(int milliseconds)
{
    milliseconds = std::max(milliseconds, 0);
    // An unchanged interval returns early, so setting the same value does not restart the count.
    if (milliseconds == interval_)
        return;
    interval_ = milliseconds;
    rearm();
}

void Timer::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    rearm();
}

void Timer::rearm()
{
    // start on a running QTimer restarts its count from zero with the new interval.
    if (enabled_ && interval_ > 0)
        timer_.start(interval_);
    else
        timer_.stop();
}

void Timer::tick()
{
    // A copy, so that a handler may replace OnTimer while it runs.
    const auto handler = OnTimer;
    if (handler)
        guard(report_, handler);
}

} // namespace ui
