/*
 * Starts and stops runs. The start commands check the target and the save options, begin the run,
 * and arm the one-shot timerTansaku_ with the start delay. Its tick disarms it, then either starts
 * a crawl or runs the folder scan to its end. StartCrawl resets the counters, hands back rows left
 * started, writes the start address as a row and starts the first channel. Stopping runs OnStop,
 * stops every channel and ends the run.
 */
#include "collect/web/CrawlRun.h"

#include "collect/lists/ListCommands.h"
#include "collect/lists/ListText.h"
#include "collect/lists/UrlText.h"
#include "collect/register/PictureStore.h"
#include "collect/settings/CollectOptions.h"
#include "collect/web/ChannelPool.h"
#include "collect/web/CrawlFrame.h"
#include "collect/web/RunLifecycle.h"
#include "platform/ui/MessageBox.h"


namespace collect {

// The start timer reports its errors through the crawl error report of the same frame.
CrawlRun::CrawlRun(CrawlFrame &frame, ui::MessageService &messages, TDM3 &dm3, ListWriters &writers, RunState &run,
                   CollectOptions &options, ListCommands &lists, RunLifecycle &lifecycle, ChannelPool &pool,
                   CrawlPace pace, const PictureStore *pictures)
    : frame_(frame), messages_(messages), dm3_(dm3), writers_(writers), run_(run), options_(options), lists_(lists),
      lifecycle_(lifecycle), pool_(pool), pace_(pace), pictures_(pictures),
      timerTansaku_([&frame](const QString &message) { ReportCrawlError(frame, message); })
{
    timerTansaku_.OnTimer = [this] { TimerTansakuTimer(); };
}

// With no PictureStore, no database counts as chosen.
bool CrawlRun::databaseChosen() const { return pictures_ && pictures_->DatabaseChosen(); }

void CrawlRun::BtTansakuClick()
{
    // A web target needs an address, and a database if pictures go to one; a folder target needs a
    // directory and switches to the List page.
    if (frame_.TargetWWW()) {
        if (frame_.TargetURL().isEmpty()) {
            messages_.show(QStringLiteral("対象ＵＲＬを指定してください"));
            return;
        }
        if (options_.SaveToDatabase() && !databaseChosen()) {
            messages_.show(QStringLiteral("DB名称を指定してください"));
            return;
        }
    } else {
        if (frame_.TargetDirectory().isEmpty()) {
            messages_.show(QStringLiteral("対象ディレクトリを指定してください"));
            return;
        }
        frame_.ShowPage(core::MainPage::List);
    }
    // The run begins before the timer is armed. The delay is 10 ms at the 300 ms tick, and while
    // it is pending Crawler counts the crawl as active.
    lifecycle_.BeginRun();
    run_.FFollowLinks = true;
    timerTansaku_.setInterval(pace_.startDelayMs());
}

void CrawlRun::BtSelectClick()
{
    // The target becomes the web before StartCollect's checks run, so it stays switched even when
    // a check fails.
    frame_.setTargetWWW(true);
    frame_.ApplyTargetMode();
    StartCollect();
}

void CrawlRun::StartCollect()
{
    if (CountMarkedPictures() == 0) {
        messages_.show(QStringLiteral("ダウンロードしたい画像のＵＲＬに印をつけてください"));
        return;
    }
    // At least one of file or database saving must be on; otherwise the picture options are shown.
    if (!options_.SaveToDatabase() && !options_.SaveToFiles()) {
        messages_.show(QStringLiteral("画像を保存する設定（ファイル or ＤＢ）を指定してください"));
        options_.ShowPictureOptions();
        return;
    }
    if (options_.SaveToDatabase() && !databaseChosen()) {
        messages_.show(QStringLiteral("DB名称を指定してください"));
        return;
    }
    // A collect run fetches the marked pictures and does not follow links.
    run_.FCollectMode = true;
    run_.FFollowLinks = false;
    lifecycle_.BeginRun();
    frame_.STBPanels().setText(0, QStringLiteral("画像収集開始.."));
    timerTansaku_.setInterval(pace_.startDelayMs());
}

int CrawlRun::CountMarkedPictures()
{
    db::Table &pictures = dm3_.TaLinkImg2;
    // Counts rows whose mark field equals kMark, leaving the table's cursor at its end.
    pictures.Open();
    int marked = 0;
    for (pictures.First(); !pictures.Eof(); pictures.Next()) {
        if (pictures.FieldByName(core::kMarkField).AsString() == core::kMark)
            ++marked;
    }
    return marked;
}

void CrawlRun::BtStopClick()
{
    // Runs first, so the other work it stops ends before the channels are released.
    if (OnStop)
        OnStop();
    pool_.StopChannels();
    lifecycle_.EndRun();
    frame_.STBPanels().setText(0, QStringLiteral("探索中止"));
}

void CrawlRun::TimerTansakuTimer()
{
    // Disarming makes the timer fire once per start.
    timerTansaku_.setInterval(0);
    frame_.STBPanels().setText(0, QStringLiteral("探索開始..."));
    frame_.setStopImageIndex(core::kStopRunning);
    if (frame_.TargetWWW()) {
        try {
            StartCrawl();
        } catch (...) {
            ReportCrawlError(frame_, ui::currentExceptionMessage());
            lifecycle_.EndRun();
        }
        return;
    }
    try {
        // The scan runs synchronously; afterwards the stop image and animation are reset here.
        if (RunFolderScan)
            RunFolderScan();
    } catch (...) {
        ReportCrawlError(frame_, ui::currentExceptionMessage());
    }
    frame_.setStopImageIndex(core::kStopIdle);
    frame_.StopAnimation();
}

void CrawlRun::StartCrawl()
{
    ResetCrawlCounters();
    // A run started over a running one leaves the rows its channels hold to them.
    if (!pool_.AnyChannelTaken()) {
        // Only when no channel holds a row are started rows handed back, and FLinkCursor is
        // lowered by the value returned so that those rows are walked again.
        if (const std::optional<int> released = writers_.ReleaseStartedRows())
            LowerCursor(run_.FLinkCursor, *released);
    }
    const QByteArray start = TypedAddress(frame_.TargetURL());
    // The start address as it is listed, so the start row, the start host and the host list agree.
    run_.FStartHost = HostOf(ListedForm(start));
    frame_.ShowChannelAddress(0, frame_.TargetURL());
    // Only a crawl records the start host in the host list, at level 0.
    if (!run_.FCollectMode)
        writers_.UpdateHostLink(run_.FStartHost, 0);
    // An address listed already keeps its row and its mode.
    writers_.WriteLinkRecord({}, start, opInsert, core::mdNotVisited, 0);
    // Only the first channel starts here; the others start each time the machine reports a started
    // request.
    pool_.StartFreeChannel();
}

void CrawlRun::ResetCrawlCounters()
{
    run_.FFoundCount = 0;
    run_.FListedCount = 0;
    run_.FDownloadCount = 0;
    // Item 1, "毎回クリアする": each crawl starts on empty lists.
    if (options_.KekkaWWW() != 0 && !run_.FCollectMode)
        lists_.MenuAllClearClick();
}

} // namespace collect
