// The web view in a real, offscreen web engine against the loopback server: a page browsed
// with back and forward, the source road through a loopback proxy, and what the address box
// refuses. Nothing may reach another program: the schemes a desktop would hand on are caught.

#include "tests/collect/web/CrawlFixture.h"

#include "collect/web/WebView.h"
#include "platform/html/HtmlView.h"
#include "tests/support/EventWait.h"
#include "tests/support/HttpTestServer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QLineEdit>
#include <QToolButton>
#include <QUrl>
#include <QWebEnginePage>

namespace collect::test {
namespace {

using support::HttpResponse;
using support::HttpTestServer;

// The engine's first start in a process takes a few seconds on a slow machine.
constexpr int kLoadTimeoutMs = 30000;

// Records every address the desktop was asked to open for a scheme of its own.
class HandedOn final : public QObject {
    Q_OBJECT
public:
    static constexpr const char *kSchemes[] = {"mailto", "ftp", "javascript", "data", "file"};

    HandedOn()
    {
        for (const char *scheme : kSchemes)
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    ~HandedOn() override
    {
        for (const char *scheme : kSchemes)
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }

    QList<QUrl> opened;

public slots:
    void open(const QUrl &url) { opened << url; }
};

class WebViewTest : public CrawlTest {
protected:
    void SetUp() override
    {
        CrawlTest::SetUp();
        back.setEnabled(false);
        forward.setEnabled(false);
        web = std::make_unique<WebView>(frame, WebControls{view, frame.ComboURL(), back, forward}, crawler(),
                                        settings(), [](const QString &message) { ADD_FAILURE() << message.toStdString(); });
        QObject::connect(&view, &html::HtmlView::OnEndRetrieval, &view, [this](bool succeeded) {
            if (succeeded)
                loaded << view.URL();
        });
        server.route("/a.html", HttpResponse::page("<html><body><a href=\"b.html\">b</a></body></html>"));
        server.route("/b.html", HttpResponse::page("<html><body>b</body></html>"));
    }
    void TearDown() override
    {
        web.reset();
        CrawlTest::TearDown();
    }

    QString url(const char *path) const { return QString::fromLatin1(server.baseUrl() + path); }
    // Waits until `address` is the current entry and the page last loaded to its end (the
    // engine's address is `address` percent-encoded). The entry moves when the viewer requests
    // the page, before its retrieval begins.
    bool shown(const QString &address)
    {
        return support::waitFor([&] {
            const UrlHistory &history = web->History();
            return history.Index() >= 0 && history.Entries().at(history.Index()) == address && !loaded.isEmpty()
                   && loaded.last() == QUrl(address).toString(QUrl::FullyEncoded)
                   && frame.StopImageIndex() == core::kStopIdle;
        }, kLoadTimeoutMs);
    }
    QStringList comboList()
    {
        QStringList items;
        for (int i = 0; i < frame.ComboURL().count(); ++i)
            items << frame.ComboURL().itemText(i);
        return items;
    }
    void useProxy(const HttpTestServer &proxy)
    {
        settings().CheckProxy()->setChecked(true);
        settings().findChild<QLineEdit *>("EditIPAddress")->setText("127.0.0.1");
        settings().findChild<QLineEdit *>("EditPort")->setText(QString::number(proxy.port()));
        settings().ApplyProxy();
    }

    HttpTestServer server;
    html::HtmlView view;
    QToolButton back;
    QToolButton forward;
    std::unique_ptr<WebView> web;
    HandedOn handedOn;
    QStringList loaded; // the address of each page the viewer loaded to its end
};

TEST_F(WebViewTest, APageIsBrowsedWithBackAndForward)
{
    const QString a = url("/a.html");
    const QString b = url("/b.html");
    frame.ComboURL().setCurrentText(a);
    frame.ShowPage(core::MainPage::List);
    web->ComboURLKeyDown();
    ASSERT_TRUE(shown(a));
    EXPECT_TRUE(frame.IsPageShown(core::MainPage::Web));
    EXPECT_EQ(frame.normal, QStringList{"FindAddress : " + a});
    EXPECT_EQ(frame.stb(4), a);
    EXPECT_FALSE(frame.animating);

    view.page()->runJavaScript("document.querySelector('a').click()");
    ASSERT_TRUE(shown(b));

    struct Step {
        const char *name;
        void (WebView::*command)();
        QString current;
        bool back;
        bool forward;
    } steps[] = {
        {"back", &WebView::BtBackClick, a, false, true},
        {"back at the first", &WebView::BtBackClick, a, false, true},
        {"forward", &WebView::BtForwardClick, b, true, false},
        {"forward at the last", &WebView::BtForwardClick, b, true, false},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        (web.get()->*step.command)();
        ASSERT_TRUE(shown(step.current));
        EXPECT_EQ(frame.ComboURL().currentText(), step.current);
        EXPECT_EQ(back.isEnabled(), step.back);
        EXPECT_EQ(forward.isEnabled(), step.forward);
    }
    EXPECT_EQ(web->History().Entries(), QStringList({a, b}));
    // Each address once, the latest requested on top.
    EXPECT_EQ(comboList(), QStringList({b, a}));
    EXPECT_TRUE(frame.errors.isEmpty());
}

// The engine names pages percent-encoded; the box, panel 4 and the history show UTF-8 decoded,
// as the address grids do, and leave encoded what is no UTF-8 or would change the address.
TEST_F(WebViewTest, NonAsciiAddressesAreShownDecoded)
{
    server.route("/%E6%97%A5%E6%9C%AC.html", HttpResponse::page("<html><body><a href=\"写真.html\">x</a></body></html>",
                                                                 "text/html; charset=UTF-8"));
    server.route("/%E5%86%99%E7%9C%9F.html", HttpResponse::page("<html><body>photo</body></html>"));
    server.route("/a%2Fb%20c.html", HttpResponse::page("<html><body>slash</body></html>"));
    server.route("/%93%FA.html", HttpResponse::page("<html><body>sjis</body></html>"));
    const QString japanese = url("/") + QStringLiteral("日本.html");
    const QString photo = url("/") + QStringLiteral("写真.html");
    const QString slash = url("/a%2Fb c.html");
    const QString shiftJis = url("/%93%FA.html");
    const struct {
        QString typed;
        QString shown;
    } cases[] = {
        {japanese, japanese},
        {url("/%E5%86%99%E7%9C%9F.html"), photo},
        {url("/a%2Fb%20c.html"), slash},
        {shiftJis, shiftJis},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        frame.ComboURL().setCurrentText(c.typed);
        web->ComboURLKeyDown();
        ASSERT_TRUE(shown(c.shown));
        EXPECT_EQ(frame.ComboURL().currentText(), c.shown);
        EXPECT_EQ(frame.stb(4), c.shown);
    }
    EXPECT_EQ(comboList(), QStringList({shiftJis, slash, photo, japanese}));

    // Back through decoded entries, then a link on the page written in UTF-8.
    for (const QString &previous : {slash, photo, japanese}) {
        web->BtBackClick();
        ASSERT_TRUE(shown(previous));
    }
    view.page()->runJavaScript("document.querySelector('a').click()");
    ASSERT_TRUE(shown(photo));
    EXPECT_EQ(frame.stb(4), photo);
    EXPECT_EQ(web->History().Entries(), QStringList({japanese, photo, slash, shiftJis}));
    EXPECT_TRUE(frame.errors.isEmpty());
}

// The stop button and the animation follow the viewer only while no run of the crawler or of
// channel 0 goes on.
TEST_F(WebViewTest, TheEndOfARetrievalLeavesARunningFetchShownAsRunning)
{
    server.route("/silent.html", HttpResponse::silent());
    for (const bool fetching : {false, true}) {
        SCOPED_TRACE(fetching ? "while channel 0 fetches" : "alone");
        if (fetching)
            crawler().Single().FetchPageSource(url("/silent.html"));

        web->HTML1BeginRetrieval();
        EXPECT_EQ(frame.StopImageIndex(), core::kStopRunning);
        EXPECT_TRUE(frame.animating);
        web->HTML1EndRetrieval();

        EXPECT_EQ(frame.StopImageIndex(), fetching ? core::kStopRunning : core::kStopIdle);
        EXPECT_EQ(frame.animating, fetching);
    }
}

TEST_F(WebViewTest, ThroughTheProxyThePageSourceGoesToTheSourceViewAndTheViewerLoadsNothing)
{
    HttpTestServer proxy;
    proxy.setProxyMode(true);
    proxy.route("/page.html", HttpResponse::page("<html>\r\n\x93\xfa\x96\x7b\r<body>\nend\n\r\n", "text/html; charset=Shift_JIS"));
    useProxy(proxy);
    frame.ComboURL().setCurrentText("http://origin.test/page.html");
    frame.ShowPage(core::MainPage::List);

    web->BtWebClick();
    ASSERT_TRUE(waitForRunEnd());

    EXPECT_EQ(frame.source(), QStringList({"<html>", "日本", "<body>", "end", ""}));
    EXPECT_EQ(proxy.requestLines(), QList<QByteArray>{"GET http://origin.test/page.html HTTP/1.1"});
    EXPECT_EQ(frame.EditHttp(0).text(), "http://origin.test/page.html");
    EXPECT_TRUE(frame.IsPageShown(core::MainPage::List));
    EXPECT_TRUE(web->History().Entries().isEmpty());
    EXPECT_TRUE(view.URL().isEmpty() || view.URL() == "about:blank") << view.URL().toStdString();
    // A link the viewer would follow on its own is refused and leaves the history alone.
    bool enableDefault = true;
    web->HTML1DoRequestDoc(url("/b.html"), enableDefault);
    EXPECT_FALSE(enableDefault);
    EXPECT_TRUE(web->History().Entries().isEmpty());
}

TEST_F(WebViewTest, BadAddressesAreRefusedOrIgnoredAndNothingIsHandedOn)
{
    const QString longAddress = url("/") + QString(10000, 'a');
    const QString notUtf8 = url("/") + QChar(0xFFFD) + QChar(0xD800) + "x.html";
    const struct {
        const char *name;
        QString text;
        QString refused; // the error line, or empty
        bool loads;
    } cases[] = {
        {"empty", "", "", false},
        {"spaces", "   ", "", false},
        {"ftp", "ftp://127.0.0.1/a.html", "Refused : ftp://127.0.0.1/a.html", false},
        {"mail", "mailto:someone@example.test", "Refused : mailto:someone@example.test", false},
        {"script", "javascript:alert(1)", "Refused : javascript:alert(1)", false},
        {"data", "data:text/html,x", "Refused : data:text/html,x", false},
        {"10,000 characters", longAddress, "", true},
        {"not UTF-8", notUtf8, "", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        frame.errors.clear();
        frame.ComboURL().setCurrentText(c.text);
        const qsizetype entries = web->History().Entries().size();

        web->BtWebClick();
        if (c.loads)
            ASSERT_TRUE(support::waitFor([&] { return web->History().Entries().size() > entries; }, kLoadTimeoutMs));
        else
            support::processEventsFor(50);

        EXPECT_EQ(frame.errors, c.refused.isEmpty() ? QStringList() : QStringList{c.refused});
    }
    EXPECT_EQ(handedOn.opened, QList<QUrl>());
}

TEST_F(WebViewTest, ThroughTheProxyBadAddressesFetchNothingAndNoLocalFileIsRead)
{
    HttpTestServer proxy;
    proxy.setProxyMode(true);
    useProxy(proxy);
    const QString secret = pictureDir.file("secret.html");
    {
        QFile file(secret);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("secret");
    }
    const struct {
        const char *name;
        QString text;
        QString line;
    } cases[] = {
        {"empty", "", "EdtiHTTPURL ブランク"},
        {"a local file", QUrl::fromLocalFile(secret).toString(), "  No Data"},
        {"ftp", "ftp://127.0.0.1/a.html", "  No Data"},
        {"no host", "http:///a.html", "  No Data"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        frame.ComboURL().setCurrentText(c.text);

        web->BtWebClick();
        ASSERT_TRUE(waitForRunEnd());

        EXPECT_TRUE(frame.normal.contains(c.line)) << frame.normal.join('|').toStdString();
        EXPECT_EQ(frame.source(), QStringList());
    }
    EXPECT_EQ(proxy.requestLines(), QList<QByteArray>());
    EXPECT_EQ(handedOn.opened, QList<QUrl>());
}

} // namespace
} // namespace collect::test

#include "WebViewTest.moc"
