#pragma once
// A scripted HTTP (or HTTPS) server on 127.0.0.1 for tests of the network code:
//
//     support::HttpTestServer server;
//     server.route("/a.html", support::HttpResponse::page(bytes));
//     control.GetDoc(server.baseUrl() + "/a.html");
//
// Each connection carries one request and is closed after its answer. A path with no
// route answers 404. Every request line received is kept, in order.

#include "tests/support/HttpResponse.h"

#include <QHash>
#include <QObject>
#include <QSslCertificate>
#include <memory>

class QTcpServer;

namespace support {

class HttpTestServer final : public QObject {
    Q_OBJECT
public:
    enum class Transport { Plain, Tls };

    // Listens at once on a free port; Tls presents the test certificate.
    explicit HttpTestServer(Transport transport = Transport::Plain);
    ~HttpTestServer() override;

    quint16 port() const;
    // "http://127.0.0.1:port" (https for Tls), without a final "/".
    QByteArray baseUrl() const;

    // `target` is the path, with its query if any, as the request line carries it
    // (percent-encoded). A target with a query falls back to the route of its path.
    void route(const QByteArray &target, HttpResponse response);
    // As a proxy, only absolute-form requests ("GET http://host:port/path HTTP/1.1") are
    // answered, from the routes of their path; any other request gets 400.
    void setProxyMode(bool on) { proxyMode_ = on; }

    const QList<QByteArray> &requestLines() const { return requestLines_; }

    // The certificate of the Tls server, for a client to trust.
    static QSslCertificate certificate();

private:
    void acceptConnections();
    HttpResponse respond(const QByteArray &requestLine);

    Transport transport_;
    std::unique_ptr<QTcpServer> listener_;
    QHash<QByteArray, HttpResponse> routes_;
    QList<QByteArray> requestLines_;
    bool proxyMode_ = false;
};

} // namespace support
