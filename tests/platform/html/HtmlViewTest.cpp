// HtmlView in a real, offscreen web engine against the loopback server: the events of a
// load, link requests the program allows or refuses, and loads that fail.

#include "platform/html/HtmlView.h"
#include "tests/support/EventWait.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/TempHome.h"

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

const QByteArray PageWithLink = "<html><body><a href=\"b.html\">next</a></body></html>";

// Every event of a view in order, as "request <URL>", "begin", "end ok" / "end failed";
// each request is answered with `allowRequests`.
class EventLog final {
public:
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
    }

    bool waitFor(const QString &event)
    {
        return support::waitFor([&] { return events.contains(event); }, LoadTimeoutMs);
    }
    bool waitForEnd()
    {
        return support::waitFor(
            [this] { return events.contains("end ok") || events.contains("end failed"); },
            LoadTimeoutMs);
    }

    QStringList events;
    bool allowRequests = true;

private:
    QObject context_;
};

class HtmlViewTest : public testing::Test {
protected:
    HtmlViewTest()
    {
        server.route("/a.html", HttpResponse::page(PageWithLink));
        server.route("/b.html", HttpResponse::page("<html><body>b</body></html>"));
    }

    QString url(const QByteArray &path) const { return QString::fromLatin1(server.baseUrl() + path); }

    HttpTestServer server;
    std::unique_ptr<HtmlView> view = std::make_unique<HtmlView>();
    EventLog log{*view};
};

QStringList filesBelow(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

TEST_F(HtmlViewTest, OpenUrlIsReportedButNotRefusableAndFetchesThePageAlone)
{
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
    view->OpenURL(url("/a.html"));
    ASSERT_TRUE(log.waitForEnd());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.allow ? "allowed" : "refused");
        log.allowRequests = c.allow;
        log.events.clear();

        view->page()->runJavaScript("document.querySelector('a').click()");
        ASSERT_TRUE(log.waitForEnd());

        EXPECT_EQ(log.events, QStringList({"request " + url("/b.html"), "begin", c.endEvent}));
        EXPECT_EQ(view->URL(), url(c.shownPath));
        EXPECT_EQ(server.requestLines().contains("GET /b.html HTTP/1.1"), c.allow);
    }
}

TEST_F(HtmlViewTest, FailedRetrievalStillEndsWithFailure)
{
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

TEST_F(HtmlViewTest, ViewDestroyedMidLoadGoesQuietly)
{
    server.route("/silent.html", HttpResponse::silent());
    view->OpenURL(url("/silent.html"));
    ASSERT_TRUE(log.waitFor("begin"));

    view.reset();
    support::processEventsFor(100);

    EXPECT_EQ(log.events, QStringList({"request " + url("/silent.html"), "begin"}));
}

} // namespace
