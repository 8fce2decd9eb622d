#pragma once
// The original's timer component on QTimer: it ticks while it is Enabled and its Interval is
// not 0. A one-shot use is a handler that sets its own timer's Interval to 0.

#include "platform/ui/Guard.h"

#include <QTimer>
#include <functional>

namespace ui {

class Timer final {
public:
    // Every tick runs OnTimer guarded; an exception escaping it goes to report.
    explicit Timer(ErrorReport report);
    explicit Timer(MessageService &messages) : Timer(errorBox(messages)) {}
    Timer(const Timer &) = delete;
    Timer &operator=(const Timer &) = delete;

    std::function<void()> OnTimer;

    int interval() const { return interval_; }
    // 0 (or less) stops the timer; another value than the current one starts the count anew.
    void setInterval(int milliseconds);

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);

private:
    void rearm();
    void tick();

    ErrorReport report_;
    int interval_ = 0;
    bool enabled_ = true;
    QTimer timer_;
};

} // namespace ui
