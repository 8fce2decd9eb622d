/*
 * Drives crawl channels 1 to 6, each with its own timer and a connection from its HTTP control's
 * document events to DocOutput. StartFreeChannel claims the lowest free channel the speed option
 * allows and arms its timer. Each tick disarms the timer, lets the ChannelMachine step the
 * channel, then either re-arms it or frees it. Errors that escape a tick or an event are reported,
 * and the machine fails the channel. Each stop runs CheckAllChannelsDone, which ends the run
 * through RunLifecycle only once every timer is disarmed and every control's request state is 0.
 */
#include "collect/web/ChannelPool.h"

#include "collect/settings/CollectOptions.h"
#include "collect/web/ChannelMachine.h"
#include "collect/web/CrawlFrame.h"
#include "collect/web/RunLifecycle.h"
#include "platform/http/HttpControl.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Timer.h"

#include <algorithm>

namespace collect {

// Channel n uses slot n-1 of timers_ and connections_, since channel 0 has neither here; each of
// channels 1..6 must already hold its control, because it is dereferenced.
ChannelPool::ChannelPool(CrawlFrame &frame, const CollectOptions &options, CrawlChannels &channels,
                         ChannelMachine &machine, RunLifecycle &lifecycle, CrawlPace pace)
    : frame_(frame), options_(options), channels_(channels), machine_(machine), lifecycle_(lifecycle), pace_(pace)
{
    const ui::ErrorReport report = errorReport();
    for (int n = kFirstCrawlChannel; n <= kLastCrawlChannel; ++n) {
        auto &timer = timers_[size_t(n - 1)];
        timer = std::make_unique<ui::Timer>(report);
        timer->OnTimer = [this, n] { TimerTick(n); };
        http::HttpControl &control = *channels_.at(size_t(n)).grHttp;
        connections_[size_t(n - 1)] =
            QObject::connect(&control, &http::HttpControl::OnDocOutput, &control,
                             ui::guarded(report, [this, n](const http::DocOutput &output) { DocOutput(n, output); }));
    }
}

ChannelPool::~ChannelPool()
{
    // Disconnecting keeps a late document event from calling into a destroyed pool.
    for (const QMetaObject::Connection &connection : connections_)
        QObject::disconnect(connection);
}

ui::ErrorReport ChannelPool::errorReport() const
{
    // The report refers to the frame, so the frame must outlive every timer and connection that
    // holds it.
    return [&frame = frame_](const QString &message) { ReportCrawlError(frame, message); };
}

ui::Timer &ChannelPool::TimerF(int n) const
{
    // at() throws std::out_of_range for n outside 1..6; for example, n = 0 becomes size_t(-1).
    return *timers_.at(size_t(n - 1));
}

bool ChannelPool::FindFreeChannel(int &n) const
{
    // The speed option caps how many channels may run: at Speed 3 only channels 1..3 are tried,
    // above 6 it is clamped to 6, and at 0 or less none is found.
    const int allowed = std::min(options_.Speed(), kLastCrawlChannel);
    for (int candidate = kFirstCrawlChannel; candidate <= allowed; ++candidate) {
        if (channels_[size_t(candidate)].grFree) {
            n = candidate;
            return true;
        }
    }
    return false;
}

void ChannelPool::StartFreeChannel()
{
    int n = 0;
    // Normal once the pool is full: it simply grows no further.
    if (!FindFreeChannel(n)) {
        frame_.STAPanels().setText(0, QStringLiteral("No More Timer"));
        return;
    }
    CrawlChannel &channel = channels_[size_t(n)];
    // State and tick count are reset before the timer is armed, so the first tick sees a fresh
    // channel.
    channel.grState = ChannelState::chReady;
    channel.grTicks = 0;
    channel.grFree = false;
    SetChannelTimer(n, pace_.tickMs);
    frame_.STAPanels().setText(n, QStringLiteral("START"));
    frame_.LogError(QStringLiteral("Timer Start.... (%1)").arg(n));
}

void ChannelPool::SetChannelTimer(int n, int interval)
{
    // Any other n is silently ignored.
    if (n >= kFirstCrawlChannel && n <= kLastCrawlChannel)
        TimerF(n).setInterval(interval);
}

// The timer is disarmed while the tick runs, so a channel's ticks never overlap.
void ChannelPool::TimerTick(int n)
{
    SetChannelTimer(n, 0);
    bool keepTicking = false;
    try {
        keepTicking = machine_.StepChannel(n);
    } catch (...) {
        // keepTicking stays false, so the failed channel is stopped below.
        recover(n, ui::currentExceptionMessage());
    }
    if (keepTicking)
        SetChannelTimer(n, pace_.tickMs);
    else
        stopChannel(n);
}

void ChannelPool::DocOutput(int n, const http::DocOutput &output)
{
    try {
        machine_.ChannelDocOutput(output, n);
    } catch (...) {
        recover(n, ui::currentExceptionMessage());
        // No tick is running here to stop the channel, so the event handler disarms and frees it
        // itself.
        SetChannelTimer(n, 0);
        stopChannel(n);
    }
}

void ChannelPool::recover(int n, const QString &message)
{
    ReportCrawlError(frame_, message);
    try {
        // A failure in FailChannel is only reported, so recover does not throw it on.
        machine_.FailChannel(n);
    } catch (...) {
        ReportCrawlError(frame_, ui::currentExceptionMessage());
    }
}

void ChannelPool::stopChannel(int n)
{
    frame_.STAPanels().setText(n, QStringLiteral("----"));
    // Marking the channel free lets FindFreeChannel reuse it.
    channels_[size_t(n)].grFree = true;
    CheckAllChannelsDone();
}

void ChannelPool::CheckAllChannelsDone()
{
    for (int n = kFirstCrawlChannel; n <= kLastCrawlChannel; ++n) {
        // All six channels are checked whatever the speed; channels never started keep interval 0.
        if (TimerF(n).interval() != 0 || channels_.at(size_t(n)).grHttp->RequestState() != 0)
            return;
    }
    frame_.STBPanels().setText(0, QStringLiteral("All Timer End"));
    frame_.STBPanels().setText(5, lifecycle_.ElapsedText());
    lifecycle_.EndRun();
}

bool ChannelPool::ChannelsActive() const
{
    for (int n = kFirstCrawlChannel; n <= kLastCrawlChannel; ++n) {
        const ui::Timer &timer = TimerF(n);
        const http::HttpControl *control = channels_[size_t(n)].grHttp;
        // A missing control counts as idle here.
        if ((timer.enabled() && timer.interval() > 0) || (control && control->RequestBusy()))
            return true;
    }
    return false;
}

bool ChannelPool::AnyChannelTaken() const
{
    // Channel 0's record is included, since this walks all of channels_.
    return std::any_of(channels_.begin(), channels_.end(), [](const CrawlChannel &ch) { return ch.grTaken; });
}

void ChannelPool::StopChannels()
{
    const ui::ErrorReport report = errorReport();
    for (int n = kFirstCrawlChannel; n <= kLastCrawlChannel; ++n) {
        SetChannelTimer(n, 0);
        // Each release is guarded, so one failing channel does not keep the rest from being
        // released; channels are not marked free here.
        ui::guard(report, [this, n] { machine_.ReleaseChannel(n); });
    }
}

} // namespace collect
