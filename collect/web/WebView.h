#pragma once
// The WWW page's web view: the address box ComboURL with its history, back and forward, the
// home and support addresses, and the HTML viewer's events. While the proxy is on, pages are
// not shown: their source is fetched on channel 0 into MemoSrc, and the viewer loads nothing
// of its own.

#include "collect/web/UrlHistory.h"
#include "platform/ui/Guard.h"

#include <QMetaObject>
#include <QString>

#include <optional>

class QAbstractButton;
class QComboBox;

namespace html {
class HtmlView;
}

namespace collect {

class CollectOptions;
class CrawlFrame;
class Crawler;

// The setting of the support page's address (section Setting); empty opens nothing.
inline const QString kSupportUrlSetting = QStringLiteral("fmLumadex.SupportURL");

struct WebControls {
    html::HtmlView &HTML1;
    QComboBox &ComboURL;
    QAbstractButton &BtBack;
    QAbstractButton &BtForward;
};

class WebView final {
public:
    // The viewer's events and the address box's Enter key are handled from here on; an
    // error escaping their handlers goes to `report`.
    WebView(CrawlFrame &frame, const WebControls &controls, Crawler &crawler, const CollectOptions &options,
            ui::ErrorReport report);
    ~WebView();
    WebView(const WebView &) = delete;
    WebView &operator=(const WebView &) = delete;

    // "Web": shows the address of ComboURL, which later requests then put on top of its list.
    void BtWebClick();
    void ComboURLKeyDown();
    void BtBackClick();
    void BtForwardClick();
    // Only fills ComboURL with the home address of the settings.
    void H1Click();
    // Shows the support page, an address the settings hold.
    void S2Click();
    // Shows a page of the program's own, such as help, whatever the proxy setting.
    void ShowLocalPage(const QString &address);
    // From now on every requested address goes on top of ComboURL's list too.
    void RememberEntries() { FRememberEntry = true; }

    void HTML1DoRequestDoc(const QString &URL, bool &EnableDefault);
    void HTML1BeginRetrieval();
    void HTML1EndRetrieval();

    const UrlHistory &History() const { return history_; }

private:
    void NavigateTo();
    void BrowseTo();
    void showEntry(const std::optional<QString> &entry);
    void showHistoryButtons();

    CrawlFrame &frame_;
    WebControls controls_;
    Crawler &crawler_;
    const CollectOptions &options_;
    UrlHistory history_;
    bool FRememberEntry = false;
    QList<QMetaObject::Connection> connections_;
};

} // namespace collect
