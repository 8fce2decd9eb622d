#pragma once
// platform/html: the HTML viewer control of the WWW page, on QWebEngineView. It uses Qt
// Widgets and WebEngine only.
//
// OpenURL loads a page; OnDoRequestDoc reports each document the main frame is about to load
// (the program's own OpenURL too, which it cannot refuse; a followed link, a form, back and
// forward or a page's script it can), but not a server's redirect; OnBeginRetrieval and
// OnEndRetrieval bracket every load, a failed or refused one included. Only http, https,
// file and about addresses load; any other raises OnRefusedRequest and is handed to no other
// program. A link meant for a new window opens in the view itself, downloads are refused,
// and the only context menu is the one the program sets. Browsing data stays in memory with
// the control's own profile, and the view fetches nothing but the pages and what they
// contain: no favicons, no prefetching, no hyperlink pings.

#include <QString>
#include <QWidget>
#include <memory>

class QMenu;
class QWebEngineLoadingInfo;
class QWebEnginePage;
class QWebEngineProfile;
class QWebEngineView;

namespace html {

class RequestPage;

class HtmlView final : public QWidget {
    Q_OBJECT
public:
    explicit HtmlView(QWidget *parent = nullptr);
    ~HtmlView() override;

    // `url` as the user typed it, read as QUrl::fromUserInput reads it. An empty text leaves
    // the view as it is; one that is no address, or of a scheme the view does not load, is
    // refused.
    void OpenURL(const QString &url);
    // The menu a right click on the page opens; none without one.
    void setPopupMenu(QMenu *menu) { popup_ = menu; }
    // The address of the document shown (or being loaded), percent-encoded.
    QString URL() const;
    // The page shown, e.g. to run a script in it.
    QWebEnginePage *page() const;

signals:
    // `URL` is absolute and percent-encoded. Clear `EnableDefault` to refuse the document;
    // for an OpenURL of the program it is not consulted.
    void OnDoRequestDoc(const QString &URL, bool &EnableDefault);
    void OnBeginRetrieval();
    // `succeeded` is false when the page did not arrive, its load was stopped or refused,
    // or the server answered with an error status.
    void OnEndRetrieval(bool succeeded);
    // `URL` (percent-encoded) was not loaded: it is no address, or not of a scheme the view loads.
    void OnRefusedRequest(const QString &URL);

private:
    void onLoadingChanged(const QWebEngineLoadingInfo &info);

    // In the order they must outlive each other: the engine crashes when a view outlives
    // its page, and a page needs its profile to the end.
    std::unique_ptr<QWebEngineProfile> profile_;
    std::unique_ptr<RequestPage> page_;
    std::unique_ptr<QWebEngineView> view_;
    QMenu *popup_ = nullptr;
};

} // namespace html
