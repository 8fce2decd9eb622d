/*
 * Drives each crawl channel through its states on timer ticks and HTTP document events.
 * StepChannel moves a ready channel to work through CheckLimits and AssignChannelWork, which picks
 * the next unvisited picture or link row, marks it started and sends the request. ChannelDocOutput
 * collects page text or lets a picture stream into its file, and leaves the channel Done or
 * Failed. The next tick parses or stores the result, writes the row's final mode and makes the
 * channel ready again. grTaken marks a held started row, so later settling skips a row already
 * written.
 */
#include "collect/web/ChannelMachine.h"

#include "collect/lists/CrawlTables.h"
#include "collect/lists/ListText.h"
#include "collect/lists/UrlText.h"
#include "collect/register/PictureStore.h"
#include "collect/settings/CollectOptions.h"
#include "collect/web/CrawlFrame.h"
#include "collect/web/PageParser.h"
#include "collect/web/PictureFile.h"
#include "platform/http/DocOutput.h"
#include "platform/http/HttpControl.h"

#include <QFile>

namespace collect {
namespace {

using State = ChannelState;

// Exactly the lower-case schemes: "HTTP://" is refused as it always was.
bool isFetchable(QByteArrayView url)
{
    return url.startsWith("http://") || url.startsWith("https://");
}

// Only a 2xx status without a transport error counts; a 404 or a redirect is treated as no
// document.
bool succeeded(const http::DocOutput &output)
{
    return !output.TransportError() && output.StatusCode() >= 200 && output.StatusCode() < 300;
}

} // namespace

ChannelMachine::ChannelMachine(CrawlFrame &frame, TDM3 &dm3, ListWriters &writers, RunState &run,
                               const CollectOptions &options, PageParser &parser, CrawlChannels &channels,
                               QString dataFolder, CrawlPace pace, PictureStore *pictures, FetchBounds bounds)
    : frame_(frame), dm3_(dm3), writers_(writers), run_(run), options_(options), parser_(parser), channels_(channels),
      dataFolder_(std::move(dataFolder)), pace_(pace), pictures_(pictures), bounds_(bounds), repaints_(frame, pace)
{
}

http::HttpControl &ChannelMachine::control(int n)
{
    return *channel(n).grHttp;
}

bool ChannelMachine::StepChannel(int n)
{
    CrawlChannel &ch = channel(n);
    switch (ch.grState) {
    case State::chReady:
        if (!CheckLimits()) {
            ch.grState = State::chFinished;
            break;
        }
        // Assigning is set first. AssignChannelWork then leaves the channel Fetching, Ready after
        // a refused address, or Finished when no row waits, so a tick finds it Assigning only if
        // the assignment did not complete.
        ch.grState = State::chAssigning;
        ch.grTicks = 0;
        AssignChannelWork(n);
        break;
    case State::chAssigning:
        break;
    case State::chFetching:
        // Ticks count only while fetching and restart at zero for each request, so the limit is
        // measured from the start of the request.
        if (PastTimeLimit(pace_, ++ch.grTicks, options_)) {
            AbortChannel(n);
            ch.grState = State::chReady;
            ch.grTicks = 0;
        }
        break;
    case State::chDone:
        frame_.LogNormal(QStringLiteral("転送完了 (%1)").arg(n));
        if (!ch.grImage)
            parser_.ParsePage(n);
        // A picture refused while it streamed has no file left to store.
        else if (pictures_ && !ch.grFile.isEmpty())
            pictures_->StorePicture(ch.grFile, ch.grURL, ch.grHost);
        // Done also covers a page cut off at its size limit and an oversize picture; both rows are
        // written as ended.
        FinishChannelRecord(n, core::mdEnded);
        ch.grState = State::chReady;
        break;
    case State::chFailed:
        ch.grState = State::chReady;
        FinishChannelRecord(n, core::mdError);
        break;
    case State::chFinished:
        return false;
    }
    return true;
}

bool ChannelMachine::CheckLimits()
{
    const NumberOption maxUrl = options_.MaxURL();
    // For example, with MaxURL 100 the crawl stops once 100 addresses are found. Pictures stop as
    // soon as either the listed or the downloaded count reaches MaxImage, such as 20 listed and 3
    // downloaded with a limit of 20.
    if (run_.FFoundCount >= maxUrl.valueOr(-1)) {
        frame_.STBPanels().setText(0, QStringLiteral("URL Max : ") + maxUrl.text);
        return false;
    }
    const NumberOption maxImage = options_.MaxImage();
    const int pictureLimit = maxImage.valueOr(-1);
    if (run_.FListedCount < pictureLimit && run_.FDownloadCount < pictureLimit)
        return true;
    frame_.STBPanels().setText(3, QStringLiteral("Image Max : ") + maxImage.text);
    frame_.LogNormal(QStringLiteral("%1 %2").arg(run_.FListedCount).arg(run_.FDownloadCount));
    return false;
}

void ChannelMachine::AssignChannelWork(int n)
{
    CrawlChannel &ch = channel(n);
    QByteArray address;
    const bool saving = options_.SaveToFiles() || options_.SaveToDatabase();
    // Pictures come first whenever pictures are being saved. Links are taken only with
    // FFollowLinks set, and only when no picture is taken.
    if (saving && PickNextPicture(n, ch.grNo, address))
        ch.grImage = true;
    else if (run_.FFollowLinks && PickNextLink(n, ch.grNo, address))
        ch.grImage = false;
    else {
        ch.grState = State::chFinished;
        return;
    }
    ch.grTaken = true;
    // Only a file made for this row may ever be discarded for it.
    ch.grFile.clear();
    // The refused row was already marked started, so it is written as an error at once and the
    // channel tries again on the next tick.
    if (!isFetchable(address)) {
        frame_.LogError(QStringLiteral("Irigal URL : url"));
        settleTakenRow(n, core::mdError);
        ch.grState = State::chReady;
        return;
    }
    if (ch.grImage) {
        // The file is created before the request so the control can stream the picture into it;
        // discardPictureFile later removes it by this name.
        ch.grFile = CreatePictureFile(pictureFolder(), ch.grNo, address);
        frame_.STAPanels().setText(n, QStringLiteral("IMAGE"));
        frame_.LogError(QStringLiteral("Assign %1 %2").arg(n).arg(ch.grFile));
    } else {
        frame_.STAPanels().setText(n, QStringLiteral("TEXT"));
    }
    SetChannelUrl(n, address);
    ChannelGetDoc(n, control(n));
    if (OnRequestStarted)
        OnRequestStarted();
}

QString ChannelMachine::pictureFolder() const
{
    // For example, saving only to the database, or having an empty picture folder, puts the file
    // in dataFolder_.
    const QString chosen = options_.SaveToFiles() ? options_.PictureFolder() : QString();
    return chosen.isEmpty() ? dataFolder_ : chosen;
}

bool ChannelMachine::PickNextPicture(int n, int &no, QByteArray &url)
{
    db::Table &pictures = dm3_.TaLinkImg3;
    pictures.Open();
    pictures.setIndexName(QString());
    // No row before the cursor waits any more, so the search seeks past them. An empty list
    // has no row to seek to.
    pictures.First();
    // For example, with the cursor at 12 the search seeks the row keyed 13, or the nearest one
    // after it; a cursor of 0 starts at the first row.
    if (!pictures.Eof() && run_.FPictureCursor > 0)
        pictures.FindNearest({run_.FPictureCursor + 1});
    for (; !pictures.Eof(); pictures.Next()) {
        if (pictures.FieldByName(kModeField).AsInteger() != core::mdNotVisited)
            continue;
        if (run_.FCollectMode && pictures.FieldByName(core::kMarkField).AsString() != core::kMark)
            continue;
        url = AddressBytes(pictures.FieldByName(kUrlField).AsString());
        no = pictures.FieldByName(kNoField).AsInteger();
        run_.FPictureCursor = no;
        // Marking the row started at once keeps it from being picked again while this channel
        // fetches it.
        writers_.WritePictureRecord(AddressBytes(pictures.FieldByName(kHostField).AsString()), url, opUpdate,
                                    core::mdStarted);
        SetChannelUrl(n, url);
        CrawlChannel &ch = channel(n);
        ch.grHost = HostOf(url);
        ch.grURL = url;
        frame_.STBPanels().setText(4, AddressDisplay(url));
        return true;
    }
    return false;
}

bool ChannelMachine::PickNextLink(int n, int &no, QByteArray &url)
{
    db::Table &links = dm3_.TaLink3;
    links.Open();
    links.setIndexName(QString());
    links.FindNearest({run_.FLinkCursor + 1});
    for (; !links.Eof(); links.Next()) {
        const int link = links.FieldByName(kLinkField).AsInteger();
        if (links.FieldByName(kModeField).AsInteger() != core::mdNotVisited || !MayFollowLink(link))
            continue;
        CrawlChannel &ch = channel(n);
        url = AddressBytes(links.FieldByName(kUrlField).AsString());
        no = links.FieldByName(kNoField).AsInteger();
        const QByteArray host = AddressBytes(links.FieldByName(kHostField).AsString());
        writers_.WriteLinkRecord(host, url, opUpdate, core::mdStarted, ch.grLevel);
        run_.FLinkCursor = no;
        frame_.LogNormal(QStringLiteral("Found : ") + AddressDisplay(url));
        frame_.STBPanels().setText(4, AddressDisplay(url));
        ch.grLevel = link;
        ch.grHost = ResolvingHost({host, url, link, run_.FStartHost});
        ch.grURL = url;
        return true;
    }
    return false;
}

bool ChannelMachine::MayFollowLink(int link) const
{
    // Level 0 is always followed. For example, with external links on and LinkMax 2, level 1
    // passes and level 2 does not; with external links off, no nonzero level passes.
    if (link == 0)
        return true;
    return options_.FollowExternal() && link < options_.LinkMax().valueOr(1);
}

void ChannelMachine::SetChannelUrl(int n, QByteArrayView url)
{
    if (n >= kFirstCrawlChannel && n <= kLastCrawlChannel)
        frame_.ShowChannelAddress(n, AddressDisplay(url));
}

// The request goes for the channel's address itself: the address box only shows it (it could
// not hold an address of any length).
void ChannelMachine::ChannelGetDoc(int n, http::HttpControl &control)
{
    CrawlChannel &ch = channel(n);
    // Before the request, so that its events find the channel waiting.
    ch.grState = State::chFetching;
    ch.grTicks = 0;
    if (control.RequestBusy())
        control.CancelRequest();
    // A picture passes its file name so the control writes into it, while a page passes an empty
    // name. ChannelDocOutput checks against the returned number.
    ch.grRequest = control.GetDoc(ch.grURL, ch.grImage ? ch.grFile : QString());
}

void ChannelMachine::ChannelDocOutput(const http::DocOutput &output, int n)
{
    CrawlChannel &ch = channel(n);
    if (output.RequestNumber() != ch.grRequest)
        return;
    frame_.STBPanels().setText(3, QString::asprintf("Bytes: %lld", static_cast<long long>(output.ByteCount())));
    switch (output.OutputState()) {
    case http::DocOutput::Begin:
        frame_.ClearSource();
        ch.grSource.clear();
        // An error page is not the document asked for.
        if (!succeeded(output)) {
            // Cancelling drops the error page's body. endWithoutData marks the channel Failed and
            // removes any picture file, and the early return skips the repaint below.
            control(n).CancelRequest();
            endWithoutData(n);
            return;
        }
        break;
    case http::DocOutput::Data:
        // A picture streams into its file; only its byte count is kept.
        if (!ch.grImage)
            appendPageText(n, output.ReadData());
        else if (output.ByteCount() > bounds_.pictureBytes(options_))
            refuseOversizePicture(n);
        break;
    case http::DocOutput::End:
        // An empty result fails too: a picture with no bytes or a page with no text.
        if (!succeeded(output) || (ch.grImage ? output.ByteCount() == 0 : ch.grSource.isEmpty())) {
            endWithoutData(n);
            return;
        }
        if (ch.grImage)
            ++run_.FDownloadCount;
        ch.grState = State::chDone;
        break;
    default:
        break;
    }
    repaints_.afterEvent(output.OutputState() != http::DocOutput::Data);
}

void ChannelMachine::appendPageText(int n, const QByteArray &chunk)
{
    CrawlChannel &ch = channel(n);
    if (AppendPageText(ch.grSource, chunk))
        return;
    control(n).CancelRequest();
    frame_.LogError(QStringLiteral("Size Over : ") + AddressDisplay(ch.grURL));
    // The request stops but the page is kept, because Done lets the next tick parse what arrived.
    ch.grState = State::chDone;
}

// Refused as the size check refuses a picture: nothing is kept and its row is finished.
void ChannelMachine::refuseOversizePicture(int n)
{
    CrawlChannel &ch = channel(n);
    control(n).CancelRequest();
    discardPictureFile(n);
    frame_.LogError(QStringLiteral("File Size ") + AddressDisplay(ch.grURL));
    // A refused picture still counts toward the MaxImage limit, and its cleared file name makes
    // the Done tick skip the picture store.
    ++run_.FDownloadCount;
    ch.grState = State::chDone;
}

void ChannelMachine::endWithoutData(int n)
{
    frame_.LogNormal(QStringLiteral("  No Data"));
    channel(n).grState = State::chFailed;
    discardPictureFile(n);
}

void ChannelMachine::discardPictureFile(int n)
{
    CrawlChannel &ch = channel(n);
    if (!ch.grImage || ch.grFile.isEmpty())
        return;
    QFile::remove(ch.grFile);
    ch.grFile.clear();
}

void ChannelMachine::AbortChannel(int n)
{
    CrawlChannel &ch = channel(n);
    http::HttpControl &http = control(n);
    // The row is written with the control's remote host. grTaken is then cleared so that no later
    // settle writes the row again.
    writeRowMode(n, http.RemoteHost().toLatin1(), ch.grURL, core::mdError);
    http.CancelRequest();
    discardPictureFile(n);
    ch.grTaken = false;
    frame_.LogError(QStringLiteral("打ち切り(URL) : ") + AddressDisplay(ch.grURL));
}

// The row is found by the listed address the channel fetched.
void ChannelMachine::FinishChannelRecord(int n, core::LinkMode mode)
{
    CrawlChannel &ch = channel(n);
    writeRowMode(n, control(n).RemoteHost().toLatin1(), ch.grURL, mode);
    ch.grTaken = false;
}

bool ChannelMachine::writeRowMode(int n, QByteArrayView host, QByteArrayView url, core::LinkMode mode)
{
    const CrawlChannel &ch = channel(n);
    if (ch.grImage)
        return writers_.WritePictureRecord(host, url, opUpdate, mode);
    return writers_.WriteLinkRecord(host, url, opUpdate, mode, ch.grLevel);
}

void ChannelMachine::FailChannel(int n)
{
    settleTakenRow(n, core::mdError);
}

void ChannelMachine::ReleaseChannel(int n)
{
    CrawlChannel &ch = channel(n);
    // LowerCursor gets the list's cursor and the row's number, since picks seek past the cursor
    // and would otherwise not come back to this row.
    if (ch.grTaken)
        LowerCursor(ch.grImage ? run_.FPictureCursor : run_.FLinkCursor, ch.grNo);
    settleTakenRow(n, core::mdNotVisited);
    ch.grState = State::chReady;
}

void ChannelMachine::settleTakenRow(int n, core::LinkMode mode)
{
    CrawlChannel &ch = channel(n);
    // The request is cancelled even when no row is taken. Only a taken row has its file removed
    // and its mode written, with the host saved when it was picked.
    control(n).CancelRequest();
    if (!ch.grTaken)
        return;
    ch.grTaken = false;
    discardPictureFile(n);
    writeRowMode(n, ch.grHost, ch.grURL, mode);
}

} // namespace collect
