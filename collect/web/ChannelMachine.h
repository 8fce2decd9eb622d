#pragma once
// What one crawler channel does on each tick of its timer: take the next picture or page row,
// count the time its request waits, hand a finished document to the parser or the picture
// store and settle the row; and what it makes of its HTTP control's document events.

#include "collect/lists/DataMd3.h"
#include "collect/lists/ListWriters.h"
#include "collect/lists/RunState.h"
#include "collect/web/CrawlChannel.h"
#include "collect/web/CrawlPace.h"
#include "collect/web/FetchBounds.h"
#include "collect/web/RepaintPacer.h"
#include "core/LinkMode.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>

namespace http {
class DocOutput;
class HttpControl;

} // namespace http

namespace collect {

class CollectOptions;
class CrawlFrame;
class PageParser;
class PictureStore;

class ChannelMachine final {
public:
    // Pictures go to the picture folder of the settings when saving to files is on, else into
    // `dataFolder`. Each downloaded picture is handed to `pictures`; without one it stays in its
    // file and its row is simply finished.
    ChannelMachine(CrawlFrame &frame, TDM3 &dm3, ListWriters &writers, RunState &run, const CollectOptions &options,
                   PageParser &parser, CrawlChannels &channels, QString dataFolder, CrawlPace pace,
                   PictureStore *pictures, FetchBounds bounds = {});

    // Called after each request a channel starts, so the pool can grow by one channel.
    std::function<void()> OnRequestStarted;

    // One tick of channel n; false once the channel has finished and should stop.
    bool StepChannel(int n);
    // True while the counts are below both limits.
    bool CheckLimits();
    void AssignChannelWork(int n);
    bool PickNextPicture(int n, int &no, QByteArray &url);
    bool PickNextLink(int n, int &no, QByteArray &url);
    bool MayFollowLink(int link) const;
    void SetChannelUrl(int n, QByteArrayView url);
    void ChannelGetDoc(int n, http::HttpControl &control);
    // A document event of channel n's control; events of an earlier request are ignored.
    void ChannelDocOutput(const http::DocOutput &output, int n);
    // The time limit has passed: the row becomes an error and the request is dropped.
    void AbortChannel(int n);
    // Writes `mode` into the row of the address the channel's control fetched.
    void FinishChannelRecord(int n, core::LinkMode mode);

    // After an error inside a tick or an event: the request is dropped and the row the channel
    // had taken becomes an error.
    void FailChannel(int n);
    // At a stop: the request is dropped and the row the channel had taken waits again.
    void ReleaseChannel(int n);

private:
    CrawlChannel &channel(int n) { return channels_.at(size_t(n)); }
    http::HttpControl &control(int n);
    QString pictureFolder() const;
    bool writeRowMode(int n, QByteArrayView host, QByteArrayView url, core::LinkMode mode);
    // Drops channel n's request and settles its taken row with `mode`; an unfinished picture
    // file goes.
    void settleTakenRow(int n, core::LinkMode mode);
    void appendPageText(int n, const QByteArray &chunk);
    void refuseOversizePicture(int n);
    void endWithoutData(int n);
    // Removes the channel's unfinished picture file; the channel then names none.
    void discardPictureFile(int n);

    CrawlFrame &frame_;
    TDM3 &dm3_;
    ListWriters &writers_;
    RunState &run_;
    const CollectOptions &options_;
    PageParser &parser_;
    CrawlChannels &channels_;
    QString dataFolder_;
    CrawlPace pace_;
    PictureStore *pictures_;
    FetchBounds bounds_;
    RepaintPacer repaints_;
};

} // namespace collect
