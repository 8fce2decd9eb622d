#pragma once
// The page behind HtmlView: it asks before each document the main frame is about to load,
// so the program can keep its history and refuse what the page itself starts. Only http,
// https, file and about addresses are loaded; any other is refused before the engine could
// hand it to another program.

#include <QWebEnginePage>

namespace html {

class RequestPage final : public QWebEnginePage {
    Q_OBJECT
public:
    explicit RequestPage(QWebEngineProfile *profile, QObject *parent = nullptr);

    static bool isViewable(const QUrl &url);

signals:
    // A main-frame document is about to be requested. Clearing `enableDefault` refuses it,
    // except for a load the program itself asked for (`load`), which is only reported.
    void documentRequested(const QUrl &url, bool &enableDefault);
    // A document of a scheme the view does not load was asked for, and dropped.
    void documentRefused(const QUrl &url);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;

private:
    // A link meant for a new window: asked about like any link, then loaded here.
    void openHere(const QUrl &url);

    // The load openHere started, already asked about.
    QUrl askedLoad_;
};

} // namespace html
