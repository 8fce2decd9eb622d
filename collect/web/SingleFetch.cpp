/*
 * Runs channel 0's single request for a JPEG picture or a page source; the document events of its
 * HTTP control come to HTTP0DocOutput. A picture streams into a uniquely named .part file beside
 * its target and replaces it by rename only after a complete 2xx answer; timerGazou_ then retries
 * showing it. Page text gathers in FSingleText and is decoded into lines at its end. timerLimit_
 * counts ticks against the time limit. Runs are opened and closed only while crawlActive_ returns
 * false.
 */
#include "collect/web/SingleFetch.h"

#include "collect/lists/ListText.h"
#include "collect/lists/UrlText.h"
#include "collect/settings/CollectOptions.h"
#include "collect/web/CrawlFrame.h"
#include "collect/web/PageSource.h"
#include "collect/web/PictureFile.h"
#include "collect/web/RunLifecycle.h"
#include "platform/http/DocOutput.h"
#include "platform/http/HttpControl.h"
#include "platform/ui/MessageBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>

namespace collect {
namespace {

bool endedWithData(const http::DocOutput &output)
{
    // Success needs no transport error, a 2xx status and at least one byte, so a 200 with an empty
    // body, or a 404 page, counts as no data.
    return !output.TransportError() && output.StatusCode() >= 200 && output.StatusCode() < 300
           && output.ByteCount() > 0;
}

} // namespace

SingleFetch::SingleFetch(CrawlFrame &frame, CrawlChannels &channels, RunLifecycle &lifecycle,
                         const CollectOptions &options, ui::MessageService &messages, CrawlPace pace,
                         FetchBounds bounds, std::function<bool()> crawlActive)
    : frame_(frame), channels_(channels), lifecycle_(lifecycle), options_(options), messages_(messages), pace_(pace),
      bounds_(bounds), crawlActive_(std::move(crawlActive)),
      timerGazou_([&frame](const QString &message) { ReportCrawlError(frame, message); }),
      timerLimit_([&frame](const QString &message) { ReportCrawlError(frame, message); }), repaints_(frame, pace)
{
    // Each timer's errors, like the connection's, go to ReportCrawlError and stop no other tick.
    timerGazou_.OnTimer = [this] { TimerGazouTimer(); };
    timerLimit_.OnTimer = [this] { TimerLimitTimer(); };
    // Connected only when channel 0 has a control; the handler ignores events of any request but
    // the current one.
    if (http::HttpControl *control = channel().grHttp)
        connection_ = QObject::connect(control, &http::HttpControl::OnDocOutput, control,
                                       ui::guarded([&frame](const QString &message) { ReportCrawlError(frame, message); },
                                                   [this](const http::DocOutput &output) { HTTP0DocOutput(output); }));
}

SingleFetch::~SingleFetch()
{
    // Disconnects first so no later event calls into this object, then removes any unfinished
    // download.
    QObject::disconnect(connection_);
    discardDownload();
}

void SingleFetch::FetchPictureUrl(const QString &address) { FetchListedPicture(TypedAddress(address)); }

void SingleFetch::FetchListedPicture(const QByteArray &bytes)
{
    const QString address = AddressDisplay(bytes);
    // Only an address ending in .jpg, in any case, is fetched; any other gets a message and starts
    // no run.
    if (!address.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive)) {
        messages_.show(QStringLiteral("画像リストの画像ファイルを選択してください"));
        return;
    }
    // Interval 0 cancels a pending display of the previous picture; Busy reads it as nothing
    // pending.
    timerGazou_.setInterval(0);
    CrawlChannel &ch = channel();
    ch.grImage = true;
    ch.grURL = bytes;
    frame_.ShowChannelAddress(0, address);
    QString folder = options_.PictureFolder();
    if (folder.isEmpty())
        folder = DefaultPictureFolder();
    // The target is "0000" plus the address's last "."-suffix: ".../b.JPG" gives folder/0000.JPG.
    ch.grFile = JoinPath(folder, QStringLiteral("0000") + address.mid(address.lastIndexOf(QLatin1Char('.'))));
    beginRun();
    frame_.LogNormal(QStringLiteral("url :") + address);
    frame_.LogNormal(QStringLiteral("http:") + address);
    frame_.STAPanels().setText(0, address);
    FetchSingleUrl();
}

void SingleFetch::FetchPageSource(const QString &address)
{
    timerGazou_.setInterval(0);
    CrawlChannel &ch = channel();
    ch.grImage = false;
    ch.grURL = TypedAddress(address);
    frame_.ShowChannelAddress(0, address);
    beginRun();
    FetchSingleUrl();
}

void SingleFetch::FetchSingleUrl()
{
    CrawlChannel &ch = channel();
    // An empty address ends the run at once, with nothing requested.
    if (ch.grURL.isEmpty()) {
        frame_.LogNormal(QStringLiteral("EdtiHTTPURL ブランク"));
        endRun();
        return;
    }
    // Any earlier request, its time limit and its part file go before the new one starts.
    dropRequest();
    if (ch.grImage) {
        const QString folder = QFileInfo(ch.grFile).path();
        QDir().mkpath(folder);
        QTemporaryFile file(JoinPath(folder, QStringLiteral("0000-XXXXXX.part")));
        // download_ holds this path until installDownload or discardDownload.
        file.setAutoRemove(false);
        if (!file.open()) {
            frame_.LogError(QStringLiteral("File Error : ") + ch.grFile);
            endWithoutData();
            return;
        }
        download_ = file.fileName();
        frame_.STBPanels().setText(0, QStringLiteral("イメージ転送中"));
    }
    // For a page, download_ is empty here, dropRequest having cleared it.
    ch.grRequest = ch.grHttp->GetDoc(ch.grURL, download_);
    // The tick count restarts for the new request.
    ch.grTicks = 0;
    timerLimit_.setInterval(pace_.tickMs);
    frame_.STBPanels().setText(4, QString::fromUtf8(NormalizeUrl(ch.grURL)));
}

void SingleFetch::HTTP0DocOutput(const http::DocOutput &output)
{
    // Only events of the request FetchSingleUrl last started count.
    if (output.RequestNumber() != channel().grRequest)
        return;
    frame_.STBPanels().setText(5, QString::asprintf("Bytes: %lld", static_cast<long long>(output.ByteCount())));
    bool stateChanged = true;
    switch (output.OutputState()) {
    case http::DocOutput::Begin:
        frame_.ClearSource();
        FSingleText.clear();
        break;
    case http::DocOutput::Data:
        // Data redraws only at the pacer's pace, unless takeData ended the fetch, which is a
        // change of state.
        stateChanged = !takeData(output);
        break;
    case http::DocOutput::End:
        // The answer is complete, so its time limit stops before the outcome is chosen.
        timerLimit_.setInterval(0);
        // A failed answer removes the part file; a page shows its source; a picture is renamed
        // into place and shown later, and a failed rename ends the run.
        if (!endedWithData(output))
            endWithoutData();
        else if (!channel().grImage)
            showSource(output);
        else if (installDownload())
            ShowFetchedPictureLater();
        else
            endRun();
        break;
    default:
        break;
    }
    repaints_.afterEvent(stateChanged);
}

bool SingleFetch::takeData(const http::DocOutput &output)
{
    const QByteArray &address = channel().grURL;
    if (channel().grImage) {
        // A body of exactly the limit still passes.
        if (output.ByteCount() <= bounds_.pictureBytes(options_))
            return true;
        // Refused as the size check refuses a picture: nothing is kept or shown.
        dropRequest();
        frame_.LogError(QStringLiteral("File Size ") + AddressDisplay(address));
        giveUp();
        return false;
    }
    // On false the text received so far is shown and the run ends.
    if (AppendPageText(FSingleText, output.ReadData()))
        return true;
    dropRequest();
    frame_.LogError(QStringLiteral("Size Over : ") + AddressDisplay(address));
    showSource(output);
    return false;
}

void SingleFetch::showSource(const http::DocOutput &output)
{
    frame_.ShowSource(SourceLines(DecodePage(FSingleText, output.ContentType())));
    // Cleared so the next source fetch starts empty.
    FSingleText.clear();
    endRun();
}

void SingleFetch::ShowFetchedPictureLater()
{
    displayTries_ = 0;
    // The first try waits pictureDisplayMs, and the count of tries starts over.
    timerGazou_.setInterval(pace_.pictureDisplayMs());
}

void SingleFetch::TimerGazouTimer()
{
    // Stopped so each try runs once; a retry sets it again.
    timerGazou_.setInterval(0);
    const QString &file = channel().grFile;
    try {
        if (ShowPicture)
            ShowPicture(file);
    } catch (...) {
        // A file the control has not finished yet loads on a later try; one that never loads
        // (an error page saved under the picture's name) ends the fetch.
        if (++displayTries_ < kDisplayTries) {
            timerGazou_.setInterval(pace_.pictureDisplayMs());
            return;
        }
        frame_.LogError(QStringLiteral("JPEG Error : ") + file);
        giveUp();
        return;
    }
    // After the run's end, whose own panel text it replaces.
    endRun();
    frame_.STBPanels().setText(0, QStringLiteral("画像表示完了"));
}

void SingleFetch::TimerLimitTimer()
{
    CrawlChannel &ch = channel();
    // Below the limit a tick only counts.
    if (!PastTimeLimit(pace_, ++ch.grTicks, options_))
        return;
    // Cancels and removes the part file, so the previous picture stays.
    dropRequest();
    frame_.LogError(QStringLiteral("打ち切り(URL) : ") + AddressDisplay(ch.grURL));
    giveUp();
}

void SingleFetch::Stop()
{
    timerGazou_.setInterval(0);
    dropRequest();
}

bool SingleFetch::Busy() const
{
    const http::HttpControl *control = channels_[0].grHttp;
    // Reads channels_[0] directly because channel() is not const.
    return (control && control->RequestBusy()) || timerGazou_.interval() > 0;
}

void SingleFetch::beginRun()
{
    // During a crawl or collect run that run's status, logs and animation are left alone.
    if (!crawlActive_())
        lifecycle_.BeginRun();
}

void SingleFetch::endRun()
{
    if (!crawlActive_())
        lifecycle_.EndRun();
}

void SingleFetch::giveUp()
{
    endRun();
    // Replaces any run-end text endRun put on panel 0.
    if (channel().grImage)
        frame_.STBPanels().setText(0, QStringLiteral("画像表示失敗"));
}

void SingleFetch::endWithoutData()
{
    discardDownload();
    frame_.LogNormal(QStringLiteral("  No Data"));
    endRun();
}

void SingleFetch::dropRequest()
{
    timerLimit_.setInterval(0);
    if (http::HttpControl *control = channel().grHttp; control && control->RequestBusy())
        control->CancelRequest();
    discardDownload();
}

void SingleFetch::discardDownload()
{
    // The path is cleared either way, so nothing is removed twice.
    if (!download_.isEmpty())
        QFile::remove(download_);
    download_.clear();
}

bool SingleFetch::installDownload()
{
    // rename() replaces whatever has the picture's name, a link included, in one step.
    const QString &target = channel().grFile;
    // Encoded names bring non-ASCII paths to the C library; clearing download_ keeps the installed
    // file from being removed later.
    if (std::rename(QFile::encodeName(download_).constData(), QFile::encodeName(target).constData()) == 0) {
        download_.clear();
        return true;
    }
    frame_.LogError(QStringLiteral("File Error : ") + target);
    // The part file goes, and the previous picture stays under grFile.
    discardDownload();
    return false;
}

} // namespace collect
