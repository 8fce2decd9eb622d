/*
 * Builds the web crawler from its parts and wires them together. Members are built in declaration
 * order, channels first, because every later part holds a reference to them. Each started request
 * starts another free channel, and the stop command also stops channel 0's single fetch.
 */
#include "collect/web/Crawler.h"

#include "collect/web/CrawlFrame.h"

#include <algorithm>

namespace collect {
namespace {

CrawlChannels channelsOn(const ChannelControls &controls)
{
    // Channel n, channel 0 included, gets controls[n]; every other field keeps its default.
    CrawlChannels channels;
    for (size_t n = 0; n < channels.size(); ++n)
        channels[n].grHttp = controls[n];
    return channels;
}

} // namespace

Crawler::Crawler(CrawlFrame &frame, const ChannelControls &controls, ui::MessageService &messages, TDM3 &dm3,
                 ListWriters &writers, RunState &run, CollectOptions &options, const QString &dataFolder,
                 CrawlPace pace, PictureStore *pictures, FetchBounds bounds)
    : channels_(channelsOn(controls)), parser_(frame, writers, run, options, channels_),
      machine_(frame, dm3, writers, run, options, parser_, channels_, dataFolder, pace, pictures, bounds),
      lifecycle_(frame, run, channels_), pool_(frame, options, channels_, machine_, lifecycle_, pace),
      lists_(frame, dm3, run), run_(frame, messages, dm3, writers, run, options, lists_, lifecycle_, pool_, pace, pictures),
      single_(frame, channels_, lifecycle_, options, messages, pace, bounds, [this] { return CrawlActive(); })
{
    // This chain grows the pool one channel per started request until the speed limit stops it.
    machine_.OnRequestStarted = [this] { pool_.StartFreeChannel(); };
    run_.OnStop = [this] { single_.Stop(); };
}

bool Crawler::CrawlActive()
{
    const ui::Timer &start = run_.TimerTansaku();
    // A pending start timer counts as active before any channel runs.
    return (start.enabled() && start.interval() > 0) || pool_.ChannelsActive();
}

bool Crawler::FetchesPicture(int no) const
{
    // Channel 0 is skipped; a channel matches only while it holds a picture row with that No.
    return std::any_of(channels_.begin() + kFirstCrawlChannel, channels_.end(),
                       [no](const CrawlChannel &ch) { return ch.grTaken && ch.grImage && ch.grNo == no; });
}

} // namespace collect
