/*
 * Listens on a free loopback port, plain or TLS, and hands each accepted socket to an
 * HttpTestConnection that is a child of the server. Each connection calls back into respond, which
 * logs the request line and looks its target up among the routes. An exact match comes first, then
 * the path without its query, else 404. A malformed line, or an origin-form line in proxy mode,
 * gets 400.
 */
#include "tests/support/HttpTestServer.h"

#include "tests/support/HttpTestConnection.h"

#include <QFile>
#include <QNetworkProxy>
#include <QSslKey>
#include <QSslServer>
#include <QTcpSocket>
#include <stdexcept>

namespace support {
namespace {

QByteArray readTlsFile(const char *name)
{
    // The directory macro must be a string literal, since it is joined to "/" by the compiler.
    QFile file(QStringLiteral(LUMADEX_TEST_TLS_DIR "/") + QLatin1String(name));
    // A missing file throws, so a TLS server never starts without its key or certificate.
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the test TLS file " + file.fileName().toStdString());
    return file.readAll();
}

std::unique_ptr<QTcpServer> makeListener(HttpTestServer::Transport transport)
{
    if (transport == HttpTestServer::Transport::Plain)
        return std::make_unique<QTcpServer>();
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(HttpTestServer::certificate());
    configuration.setPrivateKey(QSslKey(readTlsFile("localhost.key"), QSsl::Rsa));
    // As a server, VerifyNone means no client certificate is requested.
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    auto server = std::make_unique<QSslServer>();
    server->setSslConfiguration(configuration);
    return server;
}

// The origin-form target of an absolute-form one ("http://host:port/a?b" -> "/a?b").
QByteArray originForm(const QByteArray &absolute)
{
    const qsizetype authority = absolute.indexOf("://") + 3;
    const qsizetype path = absolute.indexOf('/', authority);
    return path < 0 ? QByteArray("/") : absolute.mid(path);
}

} // namespace

HttpTestServer::HttpTestServer(Transport transport)
    : transport_(transport), listener_(makeListener(transport))
{
    // The listener binds directly rather than through any application-wide proxy.
    listener_->setProxy(QNetworkProxy::NoProxy);
    // A TLS connection is queued only once its handshake is done, after newConnection.
    connect(listener_.get(), &QTcpServer::pendingConnectionAvailable, this,
            &HttpTestServer::acceptConnections);
    // Port 0 lets the system pick a free port, which port() reads back.
    if (!listener_->listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("the test server cannot listen: " + listener_->errorString().toStdString());
}

HttpTestServer::~HttpTestServer() = default;

quint16 HttpTestServer::port() const { return listener_->serverPort(); }

QByteArray HttpTestServer::baseUrl() const
{
    return (transport_ == Transport::Tls ? "https" : "http") + QByteArray("://127.0.0.1:")
        + QByteArray::number(port());
}

void HttpTestServer::route(const QByteArray &target, HttpResponse response)
{
    // Routing the same target again replaces its earlier response.
    routes_.insert(target, std::move(response));
}

QSslCertificate HttpTestServer::certificate()
{
    return QSslCertificate(readTlsFile("localhost.crt"));
}

void HttpTestServer::acceptConnections()
{
    while (QTcpSocket *socket = listener_->nextPendingConnection())
        new HttpTestConnection(socket, [this](const QByteArray &line) { return respond(line); }, this);
}

HttpResponse HttpTestServer::respond(const QByteArray &requestLine)
{
    requestLines_.append(requestLine);
    const QList<QByteArray> words = requestLine.split(' ');
    // A valid line has exactly three words, as in "GET /a HTTP/1.1". A doubled space splits into
    // four words and gets 400.
    if (words.size() != 3)
        return HttpResponse::status(400);
    const bool absolute = words[1].startsWith("http://") || words[1].startsWith("https://");
    if (proxyMode_ && !absolute)
        return HttpResponse::status(400);
    const QByteArray target = absolute ? originForm(words[1]) : words[1];
    if (const auto found = routes_.constFind(target); found != routes_.constEnd())
        return *found;
    // For "/a?x=1" with only "/a" routed, the "/a" response is used. A target without '?' gives
    // indexOf -1, and left(-1) returns the whole target, which misses again and falls to 404.
    return routes_.value(target.left(target.indexOf('?')), HttpResponse::status(404));
}

} // namespace support
