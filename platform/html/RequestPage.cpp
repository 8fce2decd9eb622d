#include "platform/html/RequestPage.h"

#include <QWebEngineNewWindowRequest>

namespace html {

RequestPage::RequestPage(QWebEngineProfile *profile, QObject *parent)
    : QWebEnginePage(profile, parent)
{
    connect(this, &QWebEnginePage::newWindowRequested, this,
            [this](QWebEngineNewWindowRequest &request) { openHere(request.requestedUrl()); });
}

bool RequestPage::isViewable(const QUrl &url)
{
    const QString scheme = url.scheme();
    return scheme == u"http" || scheme == u"https" || scheme == u"file" || scheme == u"about";
}

bool RequestPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    // The engine asks here before it would hand an address to another program, from any frame.
    if (!isViewable(url)) {
        emit documentRefused(url);
        return false;
    }
    // Frames inside a page are part of that page's document, not a document of their own, and
    // a server's redirect continues the document that was asked for.
    if (!isMainFrame || type == NavigationTypeRedirect)
        return true;
    if (type == NavigationTypeTyped && !askedLoad_.isEmpty() && url == askedLoad_) {
        askedLoad_.clear();
        return true;
    }
    bool enableDefault = true;
    emit documentRequested(url, enableDefault);
    // The view has no address bar: a typed navigation is always the program's own load.
    return enableDefault || type == NavigationTypeTyped;
}

void RequestPage::openHere(const QUrl &url)
{
    if (!isViewable(url)) {
        emit documentRefused(url);
        return;
    }
    bool enableDefault = true;
    emit documentRequested(url, enableDefault);
    if (!enableDefault)
        return;
    askedLoad_ = url;
    load(url);
}

} // namespace html
