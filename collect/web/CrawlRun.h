#pragma once
// The commands that start and stop a run, and the run's start: a crawl from the address in
// ComboURL, a collection of the marked picture addresses, or a scan of ComboDirectory.

#include "collect/lists/DataMd3.h"
#include "collect/lists/ListWriters.h"
#include "collect/lists/RunState.h"
#include "collect/web/CrawlPace.h"
#include "platform/ui/Timer.h"

#include <functional>

namespace ui {
class MessageService;

}

namespace collect {

class ChannelPool;
class CollectOptions;
class CrawlFrame;
class ListCommands;
class PictureStore;
class RunLifecycle;

class CrawlRun final {
public:
    CrawlRun(CrawlFrame &frame, ui::MessageService &messages, TDM3 &dm3, ListWriters &writers, RunState &run,
             CollectOptions &options, ListCommands &lists, RunLifecycle &lifecycle, ChannelPool &pool, CrawlPace pace,
             const PictureStore *pictures);

    // The scan of the folder target, run to its end inside the start. Unset, the scan does nothing.
    std::function<void()> RunFolderScan;

    // Run first by the stop command, for what else it stops.
    std::function<void()> OnStop;

    // "探索": checks the target, then starts a crawl or a folder scan.
    void BtTansakuClick();
    // "収集": the web target, then a collect run.
    void BtSelectClick();
    // "中止": stops every channel and ends the run.
    void BtStopClick();
    // The one-shot start, so the command's handler returns (and the window repaints) first.
    void TimerTansakuTimer();

    void StartCollect();
    int CountMarkedPictures();
    void StartCrawl();
    void ResetCrawlCounters();

    ui::Timer &TimerTansaku() { return timerTansaku_; }

    // Whether a photo database is open for the pictures saved into it.
    bool databaseChosen() const;

private:
    CrawlFrame &frame_;
    ui::MessageService &messages_;
    TDM3 &dm3_;
    ListWriters &writers_;
    RunState &run_;
    CollectOptions &options_;
    ListCommands &lists_;
    RunLifecycle &lifecycle_;
    ChannelPool &pool_;
    CrawlPace pace_;
    // Without one no photo database is open to save pictures into.
    const PictureStore *pictures_;
    ui::Timer timerTansaku_;
};

} // namespace collect
