#pragma once
// The opening and closing of every run (crawl, collect run, single fetch): the stop button's
// run state, the start time, the elapsed seconds and the run flags.

#include "collect/lists/RunState.h"
#include "collect/web/CrawlChannel.h"

#include <QString>

namespace collect {

class CrawlFrame;

// How the crawler reports an error that escaped one of its ticks or events: on the error log
// and the main status bar, never in a box that would stop every tick.
void ReportCrawlError(CrawlFrame &frame, const QString &message);

class RunLifecycle final {
public:
    RunLifecycle(CrawlFrame &frame, RunState &run, CrawlChannels &channels);

    // Clears the status and logs, shows the run as running, notes the time and frees the
    // crawler's channels.
    void BeginRun();
    // Shows the run as ended with its elapsed time; links are followed again outside collect mode.
    void EndRun();
    // The whole seconds since the run began, as status panel 5 shows them.
    QString ElapsedText() const;

private:
    CrawlFrame &frame_;
    RunState &run_;
    CrawlChannels &channels_;
};

} // namespace collect
