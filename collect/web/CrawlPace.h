#pragma once
// How fast the crawler is paced. The tick is 300 ms; tests may choose a shorter one, and the
// start delay, the time limit (counted in ticks) and the picture display's wait scale with it.

#include <QtGlobal>

namespace collect {

struct CrawlPace {
    int tickMs = 300;
    // The delay between a start command and the run's first work: 10 ms at the 300 ms tick.
    int startDelayMs() const { return tickMs >= 30 ? tickMs / 30 : 1; }
    // The wait before a fetched picture is shown, and between tries to show it: 200 ms at the
    // 300 ms tick.
    int pictureDisplayMs() const { return tickMs >= 3 ? tickMs * 2 / 3 : 1; }
    // Whole seconds spent by `ticks` ticks.
    int secondsOf(int ticks) const { return int(qint64(ticks) * tickMs / 1000); }
};

} // namespace collect
