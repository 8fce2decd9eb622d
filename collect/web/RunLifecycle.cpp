/*
 * Opens and closes a run on the frame and the shared run state. BeginRun resets the status, start
 * time, picture cursor and channels. EndRun restores the idle stop button and the run flags, and
 * shows ElapsedText.
 */
#include "collect/web/RunLifecycle.h"

#include "collect/web/CrawlFrame.h"

namespace collect {

void ReportCrawlError(CrawlFrame &frame, const QString &message)
{
    frame.LogError(message);
    frame.STBPanels().setText(0, message);
}

RunLifecycle::RunLifecycle(CrawlFrame &frame, RunState &run, CrawlChannels &channels)
    : frame_(frame), run_(run), channels_(channels)
{
}

void RunLifecycle::BeginRun()
{
    frame_.ClearStatusAndLogs();
    frame_.setStopImageIndex(core::kStopRunning);
    run_.FStartTime = QDateTime::currentDateTime();
    run_.FPictureCursor = 0;
    // Every crawler channel from the first to the last is marked free for the new run.
    for (int n = kFirstCrawlChannel; n <= kLastCrawlChannel; ++n)
        channels_[size_t(n)].grFree = true;
    frame_.StartAnimation();
}

void RunLifecycle::EndRun()
{
    frame_.setStopImageIndex(core::kStopIdle);
    frame_.STBPanels().setText(0, QStringLiteral("探索終了"));
    run_.FFollowLinks = true;
    run_.FCollectMode = false;
    // A run that began 42 seconds ago shows "42 秒" on panel 5.
    frame_.STBPanels().setText(5, ElapsedText());
    frame_.StopAnimation();
}

QString RunLifecycle::ElapsedText() const
{
    // Date and time together, so a run across midnight counts on.
    return QString::number(run_.FStartTime.secsTo(QDateTime::currentDateTime())) + QStringLiteral(" 秒");
}

} // namespace collect
