#pragma once
// Channel 0's fetch of one JPEG picture on demand, or of a page's source while the web view
// goes through the proxy: the request on HTTP0, its document events, and the delayed display
// of the fetched file. The picture always lands in "0000" + its extension in the picture
// folder; a fetch that fails keeps the previous one there. A page's source goes to MemoSrc.
// A fetch ends at the run's time limit, and a body at its bound, as a crawler channel's does.

#include "collect/web/CrawlChannel.h"
#include "collect/web/CrawlPace.h"
#include "collect/web/FetchBounds.h"
#include "collect/web/RepaintPacer.h"
#include "database/pages/PictureFetch.h"
#include "platform/ui/Timer.h"

#include <QMetaObject>
#include <QString>

#include <functional>

namespace http {
class DocOutput;
}
namespace ui {
class MessageService;
}

namespace collect {

class CollectOptions;
class CrawlFrame;
class RunLifecycle;

class SingleFetch final : public database::PictureFetch {
public:
    // How often the fetched file is tried before the display gives up.
    static constexpr int kDisplayTries = 10;

    // `crawlActive` tells whether a crawl or collect run is going on, which a single fetch
    // neither begins nor ends.
    SingleFetch(CrawlFrame &frame, CrawlChannels &channels, RunLifecycle &lifecycle, const CollectOptions &options,
                ui::MessageService &messages, CrawlPace pace, FetchBounds bounds, std::function<bool()> crawlActive);
    ~SingleFetch() override;
    SingleFetch(const SingleFetch &) = delete;
    SingleFetch &operator=(const SingleFetch &) = delete;

    // Puts the picture file where the fetch shows it (the file list's preview and a view
    // window); throws when the file cannot be shown.
    std::function<void(const QString &file)> ShowPicture;

    void FetchPictureUrl(const QString &address) override;
    // The same for an address as the lists hold it: its own bytes, fetched as they are.
    void FetchListedPicture(const QByteArray &address);
    // The source of the page at `address`, as typed, into MemoSrc.
    void FetchPageSource(const QString &address);
    void FetchSingleUrl();
    void HTTP0DocOutput(const http::DocOutput &output);
    void ShowFetchedPictureLater();
    void TimerGazouTimer();
    // Counts the ticks the request has waited and aborts it past the time limit.
    void TimerLimitTimer();
    // Drops the request in flight and the pending display.
    void Stop();
    // A request is in flight or its picture waits to be shown.
    bool Busy() const;

    ui::Timer &TimerGazou() { return timerGazou_; }

private:
    CrawlChannel &channel() { return channels_[0]; }
    void beginRun();
    void endRun();
    // The run ends with nothing to show; a picture's failure shows as such.
    void giveUp();
    void endWithoutData();
    // False when the body passed its bound, which ended the fetch.
    bool takeData(const http::DocOutput &output);
    void showSource(const http::DocOutput &output);
    // Drops the request in flight, its time limit and its unfinished file.
    void dropRequest();
    void discardDownload();
    // Puts the downloaded file in place of grFile; false when that fails.
    bool installDownload();

    CrawlFrame &frame_;
    CrawlChannels &channels_;
    RunLifecycle &lifecycle_;
    const CollectOptions &options_;
    ui::MessageService &messages_;
    CrawlPace pace_;
    FetchBounds bounds_;
    std::function<bool()> crawlActive_;
    ui::Timer timerGazou_;
    ui::Timer timerLimit_;
    RepaintPacer repaints_;
    QMetaObject::Connection connection_;
    // The new file the current request writes into, until it replaces grFile.
    QString download_;
    // The page text received so far by a source fetch.
    QByteArray FSingleText;
    int displayTries_ = 0;
};

} // namespace collect
