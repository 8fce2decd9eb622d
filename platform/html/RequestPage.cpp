#include "platform/html/RequestPage.h"

namespace html {

RequestPage::RequestPage(QWebEngineProfile *profile, QObject *parent)
    : QWebEnginePage(profile, parent)
{
}

bool RequestPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    // Frames inside a page are part of that page's document, not a document of their own.
    if (!isMainFrame)
        return true;
    bool enableDefault = true;
    emit documentRequested(url, enableDefault);
    // The view has no address bar: a typed navigation is always the program's own load.
    return enableDefault || type == NavigationTypeTyped;
}

} // namespace html
