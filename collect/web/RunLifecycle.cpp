#include "collect/web/RunLifecycle.h"

#include "core/MainFrame.h"
#include "platform/ui/StatusBar.h"

namespace collect {

void ReportCrawlError(core::MainFrame &frame, const QString &message)
{
    frame.LogError(message);
    frame.STB().panel(0).setText(message);
}

RunLifecycle::RunLifecycle(core::MainFrame &frame, RunState &run, CrawlChannels &channels)
    : frame_(frame), run_(run), channels_(channels)
{
}

void RunLifecycle::BeginRun()
{
    frame_.ClearStatusAndLogs();
    frame_.setStopImageIndex(core::kStopRunning);
    run_.FStartTime = QDateTime::currentDateTime();
    for (int n = kFirstCrawlChannel; n <= kLastCrawlChannel; ++n)
        channels_[size_t(n)].grFree = true;
    frame_.StartAnimation();
}

void RunLifecycle::EndRun()
{
    frame_.setStopImageIndex(core::kStopIdle);
    frame_.STB().panel(0).setText(QStringLiteral("探索終了"));
    run_.FFollowLinks = true;
    run_.FCollectMode = false;
    frame_.STB().panel(5).setText(ElapsedText());
    frame_.StopAnimation();
}

QString RunLifecycle::ElapsedText() const
{
    // Date and time together, so a run across midnight counts on.
    return QString::number(run_.FStartTime.secsTo(QDateTime::currentDateTime())) + QStringLiteral(" 秒");
}

} // namespace collect
