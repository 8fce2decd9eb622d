#pragma once
// One connection to HttpTestServer: reads a request, asks the server's router for the
// response and sends it as the response's script says, then closes.

#include "tests/support/HttpResponse.h"

#include <QObject>
#include <functional>
#include <optional>

class QTcpSocket;

namespace support {

class HttpTestConnection final : public QObject {
    Q_OBJECT
public:
    using Router = std::function<HttpResponse(const QByteArray &requestLine)>;

    // Takes the socket over; the connection frees itself when the socket closes.
    HttpTestConnection(QTcpSocket *socket, Router router, QObject *parent);

private:
    void readRequest();
    void sendHead();
    void sendNextPart();
    void sendGenerated();
    void sendGeneratedPiece();
    // Writes the generated body's next piece; false once the body is all sent and the
    // connection closing.
    bool writeGeneratedPiece();

    QTcpSocket *socket_;
    Router router_;
    QByteArray received_;
    std::optional<HttpResponse> response_;
    qsizetype nextPart_ = 0;
    qint64 generatedSent_ = 0;
};

} // namespace support
