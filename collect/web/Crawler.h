#pragma once
// collect/web: the crawler and its parts. Uses collect/lists, the options of collect/settings,
// collect/register, core and platform; only the run commands (CrawlRun) and this assembly use
// the message boxes, the rest builds without widgets.
//
// The web crawler as one object for the start-up to create: its channels, the page parser, the
// channel state machine, the pool of channel timers, the run commands and the list commands
// they use, and channel 0's single fetch, wired to one another.

#include "collect/lists/ListCommands.h"
#include "collect/web/ChannelMachine.h"
#include "collect/web/ChannelPool.h"
#include "collect/web/CrawlChannel.h"
#include "collect/web/CrawlPace.h"
#include "collect/web/CrawlRun.h"
#include "collect/web/FetchBounds.h"
#include "collect/web/PageParser.h"
#include "collect/web/RunLifecycle.h"
#include "collect/web/SingleFetch.h"

#include <QString>

namespace collect {

class Crawler final {
public:
    // Channel n fetches with `controls[n]`. Pictures saved only to the database are downloaded
    // into `dataFolder`. Fetched pictures and the question whether a photo database is open go
    // to `pictures`; without one none is open and a fetched picture stays in its file. `bounds`
    // are the program's own unless a test needs smaller ones.
    Crawler(CrawlFrame &frame, const ChannelControls &controls, ui::MessageService &messages, TDM3 &dm3,
            ListWriters &writers, RunState &run, CollectOptions &options, const QString &dataFolder,
            CrawlPace pace = {}, PictureStore *pictures = nullptr, FetchBounds bounds = {});
    Crawler(const Crawler &) = delete;
    Crawler &operator=(const Crawler &) = delete;

    CrawlChannels &Channels() { return channels_; }
    PageParser &Parser() { return parser_; }
    ChannelMachine &Machine() { return machine_; }
    RunLifecycle &Lifecycle() { return lifecycle_; }
    ChannelPool &Pool() { return pool_; }
    ListCommands &Lists() { return lists_; }
    CrawlRun &Run() { return run_; }
    SingleFetch &Single() { return single_; }
    // A crawl or collect run is starting or its channels are at work.
    bool CrawlActive();
    // That, or channel 0's single fetch is under way.
    bool RunActive() { return CrawlActive() || single_.Busy(); }
    // Whether one of channels 1..6 holds the picture row numbered `no` now.
    bool FetchesPicture(int no) const;

private:
    CrawlChannels channels_;
    PageParser parser_;
    ChannelMachine machine_;
    RunLifecycle lifecycle_;
    ChannelPool pool_;
    ListCommands lists_;
    CrawlRun run_;
    SingleFetch single_;
};

} // namespace collect
