#pragma once
// The crawler's six channels with one timer each: which channel may start, the tick that steps
// a channel and stops it when it has finished, its control's document events, and the test
// that ends a crawl once every channel has stopped.

#include "collect/web/CrawlChannel.h"
#include "collect/web/CrawlPace.h"
#include "platform/ui/Guard.h"

#include <QMetaObject>

#include <array>
#include <memory>

namespace http {
class DocOutput;

}
namespace ui {
class Timer;

}

namespace collect {

class ChannelMachine;
class CollectOptions;
class CrawlFrame;
class RunLifecycle;

class ChannelPool final {
public:
    // Connects the document events of the channels' controls HTTP1..HTTP6 to their channels.
    ChannelPool(CrawlFrame &frame, const CollectOptions &options, CrawlChannels &channels, ChannelMachine &machine,
                RunLifecycle &lifecycle, CrawlPace pace);
    ~ChannelPool();
    ChannelPool(const ChannelPool &) = delete;
    ChannelPool &operator=(const ChannelPool &) = delete;

    // The lowest free channel among the first ScrollSpeed ones.
    bool FindFreeChannel(int &n) const;
    void StartFreeChannel();
    // Channels 1..6 only; 0 stops the timer.
    void SetChannelTimer(int n, int interval);
    // TimerF1Timer .. TimerF6Timer.
    void TimerTick(int n);
    // HTTP1DocOutput .. HTTP6DocOutput.
    void DocOutput(int n, const http::DocOutput &output);
    // Ends the crawl when every channel has stopped and every control is idle.
    void CheckAllChannelsDone();
    // Stops every channel at once: requests in flight are dropped and their rows wait again.
    void StopChannels();
    // Whether a channel's timer runs or its control is busy.
    bool ChannelsActive() const;
    // Whether a channel holds a row it has not settled yet.
    bool AnyChannelTaken() const;

    ui::Timer &TimerF(int n) const;

private:
    ui::ErrorReport errorReport() const;
    void stopChannel(int n);
    // An error escaped channel n's tick or event: reported, the channel's row settled.
    void recover(int n, const QString &message);

    CrawlFrame &frame_;
    const CollectOptions &options_;
    CrawlChannels &channels_;
    ChannelMachine &machine_;
    RunLifecycle &lifecycle_;
    CrawlPace pace_;
    std::array<std::unique_ptr<ui::Timer>, kLastCrawlChannel> timers_;
    std::array<QMetaObject::Connection, kLastCrawlChannel> connections_;
};

} // namespace collect
