#pragma once
// The page behind HtmlView: it asks before each document the main frame is about to load,
// so the program can keep its history and refuse what the page itself starts.

#include <QWebEnginePage>

namespace html {

class RequestPage final : public QWebEnginePage {
    Q_OBJECT
public:
    explicit RequestPage(QWebEngineProfile *profile, QObject *parent = nullptr);

signals:
    // A main-frame document is about to be requested. Clearing `enableDefault` refuses it,
    // except for a load the program itself asked for (`load`), which is only reported.
    void documentRequested(const QUrl &url, bool &enableDefault);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
};

} // namespace html
