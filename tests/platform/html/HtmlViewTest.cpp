// HtmlView in a real, offscreen web engine against the loopback server: the events of a
// load, link requests the program allows or refuses, what a page starts besides a link
// (another scheme, a new window, a redirect, a download), and loads that fail.

#include "platform/html/HtmlView.h"
#include "tests/support/EventWait.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/TempHome.h"

#include <QDesktopServices>
#include <QDirIterator>
#include <QStringList>
#include <QTcpServer>
#include <QWebEnginePage>
#include <gtest/gtest.h>
#include <memory>

using html::HtmlView;
using support::HttpResponse;
using support::HttpTestServer;

namespace {

// The engine's first start in a process takes a few seconds on a slow machine.
constexpr int LoadTimeoutMs = 30000;

// The relative link resolves against /a.html to /b.html.
const QByteArray PageWithLink = "<html><body><a href=\"b.html\">next</a></body></html>";

// Every event of a view in order, as "request <URL>", "begin", "end ok" / "end failed";
// each request is answered with `allowRequests`.
class EventLog final {
public:
    // Every connection uses context_ as its context. The lambdas are disconnected when context_ is
    // destroyed, without depending on the view. The request handler answers through the bool
    // out-parameter with whatever allowRequests holds at that moment. Refused addresses are logged
    // too, as "refused <URL>".
    explicit EventLog(HtmlView &view)
    {
        QObject::connect(&view, &HtmlView::OnDoRequestDoc, &context_,
                         [this](const QString &url, bool &enableDefault) {
                             events << "request " + url;
                             enableDefault = allowRequests;
                         });
        QObject::connect(&view, &HtmlView::OnBeginRetrieval, &context_, [this] { events << "begin"; });
        QObject::connect(&view, &HtmlView::OnEndRetrieval, &context_,
                         [this](bool succeeded) { events << (succeeded ? "end ok" : "end failed"); });
        QObject::connect(&view, &HtmlView::OnRefusedRequest, &context_,
                         [this](const QString &url) { events << "refused " + url; });
    }

    bool waitFor(const QString &event)
    {
        return support::waitFor([&] { return events.contains(event); }, LoadTimeoutMs);
    }
    // Either end event stops the wait, so a failed load does not run into the timeout.
    bool waitForEnd()
    {
        return support::waitFor(
            [this] { return events.contains("end ok") || events.contains("end failed"); },
            LoadTimeoutMs);
    }

    QStringList events;
    bool allowRequests = true;

private:
    // Declared last, so it is destroyed first and disconnects the lambdas before `events` goes
    // away.
    QObject context_;
};

// Records every address the desktop was asked to open for a scheme it would hand on.
class HandedOn final : public QObject {
    Q_OBJECT
public:
    // Taking over the mailto handler means a handed-on address is recorded in `opened` rather than
    // reaching a mail program. The destructor removes the handler again. The slot is found by its
    // name, "open".
    HandedOn() { QDesktopServices::setUrlHandler("mailto", this, "open"); }
    ~HandedOn() override { QDesktopServices::unsetUrlHandler("mailto"); }

    QList<QUrl> opened;

public slots:
    void open(const QUrl &url) { opened << url; }
};

class HtmlViewTest : public testing::Test {
protected:
    // Every test can load /a.html and follow its link to /b.html.
    HtmlViewTest()
    {
        server.route("/a.html", HttpResponse::page(PageWithLink));
        server.route("/b.html", HttpResponse::page("<html><body>b</body></html>"));
    }

    QString url(const QByteArray &path) const { return QString::fromLatin1(server.baseUrl() + path); }

    HttpTestServer server;
    // Held by pointer so a test can destroy the view in the middle of a load. It is declared
    // before `log`, which is built from *view.
    std::unique_ptr<HtmlView> view = std::make_unique<HtmlView>();
    EventLog log{*view};
};

// Hidden files count too. The tests use this to expect the engine to leave nothing under the
// temporary home.
QStringList filesBelow(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

// The probe listens on a free port and closes when it goes out of scope, so the returned port has
// no listener.
quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

TEST_F(HtmlViewTest, OpenUrlIsReportedButNotRefusableAndFetchesThePageAlone)
{
    // Even refused, the OpenURL load goes ahead: the request is reported, but its answer is
    // ignored.
    log.allowRequests = false;

    view->OpenURL(url("/a.html"));
    ASSERT_TRUE(log.waitForEnd());

    EXPECT_EQ(log.events, QStringList({"request " + url("/a.html"), "begin", "end ok"}));
    EXPECT_EQ(view->URL(), url("/a.html"));
    // No favicon or other request of the engine's own, and nothing kept in the home.
    EXPECT_EQ(server.requestLines(), QList<QByteArray>{"GET /a.html HTTP/1.1"});
    EXPECT_EQ(filesBelow(support::TempHome::current()), QStringList());
}

TEST_F(HtmlViewTest, LinkRequestOfThePageIsFollowedOnlyWhenAllowed)
{
    struct Case {
        bool allow;
        const char *shownPath;
        const char *endEvent;
    } cases[] = {
        {false, "/a.html", "end failed"},
        {true, "/b.html", "end ok"},
    };
    // /a.html is loaded once. Each case then clicks its link, and the refused case runs first.
    view->OpenURL(url("/a.html"));
    ASSERT_TRUE(log.waitForEnd());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.allow ? "allowed" : "refused");
        log.allowRequests = c.allow;
        // Only the click's events are compared.
        log.events.clear();

        view->page()->runJavaScript("document.querySelector('a').click()");
        ASSERT_TRUE(log.waitForEnd());

        EXPECT_EQ(log.events, QStringList({"request " + url("/b.html"), "begin", c.endEvent}));
        EXPECT_EQ(view->URL(), url(c.shownPath));
        // requestLines accumulates over both cases. Running the refused case first is what lets it
        // expect no /b.html request.
        EXPECT_EQ(server.requestLines().contains("GET /b.html HTTP/1.1"), c.allow);
    }
}

TEST_F(HtmlViewTest, FailedRetrievalStillEndsWithFailure)
{
    // One HTTP failure (404) and one refused connection. Both are expected to end with "end
    // failed".
    server.route("/gone.html", HttpResponse::status(404));
    const QString cases[] = {
        url("/gone.html"),
        QStringLiteral("http://127.0.0.1:%1/a.html").arg(closedPort()),
    };
    for (const QString &address : cases) {
        SCOPED_TRACE(address.toStdString());
        log.events.clear();

        view->OpenURL(address);
        ASSERT_TRUE(log.waitForEnd());

        EXPECT_EQ(log.events, QStringList({"request " + address, "begin", "end failed"}));
    }
}

TEST_F(HtmlViewTest, WhatAPageStartsStaysInTheViewOrIsRefused)
{
    server.route("/links.html",
                 HttpResponse::page("<html><body><a id=\"mail\" href=\"mailto:a@example.test\">m</a>"
                                    "<a id=\"window\" target=\"_blank\" href=\"b.html\">w</a>"
                                    "<a id=\"moved\" href=\"moved.html\">r</a>"
                                    "<a id=\"file\" href=\"file.bin\">f</a></body></html>"));
    server.route("/moved.html", HttpResponse::redirect(302, "/b.html"));
    server.route("/file.bin", HttpResponse::page("bytes", "application/octet-stream")
                                  .header("Content-Disposition", "attachment; filename=file.bin"));
    HandedOn handedOn;
    const struct {
        const char *link;
        QStringList events;
    } cases[] = {
        {"mail", {"begin", "refused mailto:a@example.test", "end failed"}},
        {"window", {"request " + url("/b.html"), "begin", "end ok"}},
        {"moved", {"request " + url("/moved.html"), "begin", "end ok"}},
        {"file", {"request " + url("/file.bin"), "begin", "end failed"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.link);
        log.events.clear();
        // Each case reloads the page and clears the log again after the load, so only what the
        // click starts is compared. The mailto link gets no request event, only a refusal. A
        // redirect reports only the first address.
        view->OpenURL(url("/links.html"));
        ASSERT_TRUE(log.waitForEnd());
        log.events.clear();

        view->page()->runJavaScript(QStringLiteral("document.getElementById('%1').click()").arg(c.link));
        // The result is not asserted. Too few events then show up as a mismatch below, and the
        // extra 100 ms catches events that would arrive after the expected ones.
        support::waitFor([&] { return log.events.size() >= c.events.size(); }, LoadTimeoutMs);
        support::processEventsFor(100);

        // Joined into one string so a failure prints both sequences readably.
        EXPECT_EQ(log.events.join(" | ").toStdString(), c.events.join(" | ").toStdString());
    }
    EXPECT_EQ(view->URL(), url("/links.html"));
    // The mailto address is never handed on to the desktop, and the download leaves no file in the
    // home.
    EXPECT_EQ(handedOn.opened, QList<QUrl>());
    EXPECT_EQ(filesBelow(support::TempHome::current()), QStringList());
}

TEST_F(HtmlViewTest, ViewDestroyedMidLoadGoesQuietly)
{
    // The server never answers, so the load stays open until the view is destroyed.
    server.route("/silent.html", HttpResponse::silent());
    view->OpenURL(url("/silent.html"));
    ASSERT_TRUE(log.waitFor("begin"));

    view.reset();
    support::processEventsFor(100);

    // The log's connections outlive the view, so the missing end event means the destroyed view
    // emitted nothing more.
    EXPECT_EQ(log.events, QStringList({"request " + url("/silent.html"), "begin"}));
}

} // namespace

#include "HtmlViewTest.moc"
