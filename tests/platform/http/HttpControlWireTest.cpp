// What HttpControl puts on the wire: the proxy setting (and no proxy otherwise, whatever
// the environment says), https with verified certificates, and addresses with bytes a
// request line cannot carry.

#include "tests/platform/http/DocRecorder.h"
#include "tests/support/HttpTestServer.h"

#include <QSslConfiguration>
#include <gtest/gtest.h>

using http::DocOutput;
using http::HttpControl;
using support::HttpResponse;
using support::HttpTestServer;

namespace {

// Sets environment variables for the life of the object.
class EnvironmentOverride final {
public:
    // Saves each variable's state before overwriting it. Whether it was set is kept apart from its
    // value, so the destructor can tell an unset variable from one set to an empty string.
    EnvironmentOverride(std::initializer_list<const char *> names, const QByteArray &value)
    {
        for (const char *name : names) {
            saved_.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
            qputenv(name, value);
        }
    }
    // Restores every saved variable. One that existed gets its old value back; one that did not is
    // removed again instead of being left set to the test's value.
    ~EnvironmentOverride()
    {
        for (const Saved &saved : saved_) {
            if (saved.wasSet)
                qputenv(saved.name, saved.value);
            else
                qunsetenv(saved.name);
        }
    }

private:
    struct Saved {
        // Points at the caller's string, so the names passed in must outlive the object; the
        // string literals used here do.
        const char *name;
        bool wasSet;
        QByteArray value;
    };
    std::vector<Saved> saved_;
};

// Clears earlier events so that endOf and body describe only this request. Returns nullopt when
// waitForEnd gives up on the number GetDoc handed out, so each test can stop with ASSERT_TRUE
// rather than read an end that never came.
std::optional<DocOutput> fetch(HttpControl &control, DocRecorder &recorder, const QByteArray &address)
{
    recorder.events.clear();
    const quint64 number = control.GetDoc(address);
    if (!recorder.waitForEnd(number))
        return std::nullopt;
    return recorder.endOf(number);
}

TEST(HttpControlProxy, SendsAbsoluteFormRequestsToTheProxyWhileEnabled)
{
    HttpTestServer origin;
    origin.route("/a.html", HttpResponse::page("direct"));
    HttpTestServer proxy;
    proxy.setProxyMode(true);
    proxy.route("/a.html", HttpResponse::page("proxied"));
    HttpControl control;
    DocRecorder recorder(control);

    // The host origin.test never has to resolve, because the proxy receives the whole address in
    // absolute form, as the request-line check below confirms.
    control.setProxyEnabled(true);
    control.setProxyAddress("127.0.0.1");
    control.setProxyPort(proxy.port());
    const auto viaProxy = fetch(control, recorder, "http://origin.test:8123/a.html");
    ASSERT_TRUE(viaProxy);
    EXPECT_EQ(viaProxy->StatusCode(), 200);
    EXPECT_EQ(recorder.body(), "proxied");
    EXPECT_EQ(proxy.requestLines(), QList<QByteArray>{"GET http://origin.test:8123/a.html HTTP/1.1"});

    // With the proxy switched off, the next fetch must go straight to the origin in origin form.
    // The proxy's count staying at one shows nothing more passed through it.
    control.setProxyEnabled(false);
    ASSERT_TRUE(fetch(control, recorder, origin.baseUrl() + "/a.html"));
    EXPECT_EQ(recorder.body(), "direct");
    EXPECT_EQ(origin.requestLines(), QList<QByteArray>{"GET /a.html HTTP/1.1"});
    EXPECT_EQ(proxy.requestLines().size(), 1);
}

// Qt itself passes loopback targets by a system proxy, so this holds the default and the
// wire as the user sees them; the explicit no-proxy setting is what keeps other hosts direct.
TEST(HttpControlProxy, UsesNoProxyByDefaultWhateverTheEnvironmentSays)
{
    HttpTestServer origin;
    origin.route("/a.html", HttpResponse::page("direct"));
    HttpTestServer proxy;
    proxy.setProxyMode(true);
    // Every usual proxy variable points at the proxy before HttpControl is built. If the control
    // read them at construction or at fetch time, a request would show up on the proxy.
    const EnvironmentOverride environment({"http_proxy", "HTTP_PROXY", "https_proxy", "all_proxy"},
                                          proxy.baseUrl());
    HttpControl control;
    DocRecorder recorder(control);

    EXPECT_FALSE(control.ProxyEnabled());
    const auto end = fetch(control, recorder, origin.baseUrl() + "/a.html");
    ASSERT_TRUE(end);
    EXPECT_EQ(end->StatusCode(), 200);
    EXPECT_EQ(origin.requestLines(), QList<QByteArray>{"GET /a.html HTTP/1.1"});
    EXPECT_TRUE(proxy.requestLines().isEmpty());
}

TEST(HttpControlHttps, FetchesOnlyWhenTheServerCertificateIsTrusted)
{
    HttpTestServer server(HttpTestServer::Transport::Tls);
    server.route("/secure.html", HttpResponse::page("secure"));

    for (const bool trusted : {true, false}) {
        SCOPED_TRACE(trusted ? "trusted" : "untrusted");
        // A fresh control each pass keeps the certificate added in the trusted pass out of the
        // untrusted one.
        HttpControl control;
        DocRecorder recorder(control);
        if (trusted) {
            QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
            configuration.addCaCertificate(HttpTestServer::certificate());
            control.setSslConfiguration(configuration);
        }
        const auto end = fetch(control, recorder, server.baseUrl() + "/secure.html");
        ASSERT_TRUE(end);
        // An untrusted certificate must end as a transport error with status 0 and no body; the
        // error text is printed only when the check fails.
        EXPECT_EQ(end->TransportError(), !trusted) << end->ErrorText().toStdString();
        EXPECT_EQ(end->StatusCode(), trusted ? 200 : 0);
        EXPECT_EQ(recorder.body(), trusted ? "secure" : "");
    }
}

TEST(HttpControlAddress, ReportsTheAddressAsGivenAndEncodesOnlyWhatTheRequestLineCannotCarry)
{
    HttpTestServer server;
    HttpControl control;
    DocRecorder recorder(control);

    struct Case {
        QByteArray given;
        QByteArray onTheWire;
    } cases[] = {
        {"/写真 集/a b.html?q=日本 語",
         "/%E5%86%99%E7%9C%9F%20%E9%9B%86/a%20b.html?q=%E6%97%A5%E6%9C%AC%20%E8%AA%9E"},
        {"/\x93\xfa\x96\x7b/\x8e\xca\x90\x5e.jpg", "/%93%FA%96%7B/%8E%CA%90%5E.jpg"},
        {"/a%2Fb%25c.html?x=%26y", "/a%2Fb%25c.html?x=%26y"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.onTheWire.toStdString());
        // The route is keyed on the wire form, so a 200 means the server saw exactly that target.
        server.route(c.onTheWire, HttpResponse::page("found"));
        const QByteArray address = server.baseUrl() + c.given;

        const auto end = fetch(control, recorder, address);
        ASSERT_TRUE(end);
        // Spaces and bytes above 0x7F become uppercase %XX. Escapes already in the address, as in
        // the third case, pass through unchanged and are not escaped a second time.
        EXPECT_EQ(server.requestLines().last(), "GET " + c.onTheWire + " HTTP/1.1");
        EXPECT_EQ(end->StatusCode(), 200);
        // URL reports the address as it was passed, not the encoded target that went on the wire.
        EXPECT_EQ(control.URL(), address);
        EXPECT_EQ(control.RemoteHost(), "127.0.0.1");
    }
}

} // namespace
