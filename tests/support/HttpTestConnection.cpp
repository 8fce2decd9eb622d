/*
 * Serves one request on one socket. Bytes pile up until the header ends, then the router maps the
 * request line to a response. After the response's delay the head goes out, followed by either the
 * fixed parts, one per timer tick, or a generated body. A generated body goes out one piece per
 * tick when there is a part delay; otherwise it goes out as fast as the socket drains, with under
 * MaxQueuedBytes queued at each check. The socket is closed after the last byte, and the
 * connection deletes itself on disconnect.
 */
#include "tests/support/HttpTestConnection.h"

#include <QTcpSocket>
#include <QTimer>

namespace support {
namespace {

// Bytes queued in the socket before a generated body waits for them to drain.
constexpr qint64 MaxQueuedBytes = 256 * 1024;

} // namespace

HttpTestConnection::HttpTestConnection(QTcpSocket *socket, Router router, QObject *parent)
    : QObject(parent), socket_(socket), router_(std::move(router))
{
    // Reparenting ties the socket's lifetime to the connection's.
    socket_->setParent(this);
    connect(socket_, &QTcpSocket::readyRead, this, &HttpTestConnection::readRequest);
    connect(socket_, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    // Bytes may already be buffered before readyRead was connected, so they are read once here.
    readRequest();
}

void HttpTestConnection::readRequest()
{
    received_ += socket_->readAll();
    // Once a response is chosen, later bytes are still appended but ignored; a header without its
    // blank line waits for more.
    if (response_ || !received_.contains("\r\n\r\n"))
        return;
    response_ = router_(received_.left(received_.indexOf("\r\n")));
    // A response that does not answer never writes anything; the socket stays open until the peer
    // closes it.
    if (response_->answers())
        QTimer::singleShot(response_->delayMs(), this, &HttpTestConnection::sendHead);
}

void HttpTestConnection::sendHead()
{
    socket_->write(response_->head());
    if (response_->generatedSize() > 0 && response_->partDelayMs() > 0) {
        QTimer::singleShot(response_->partDelayMs(), this, &HttpTestConnection::sendGeneratedPiece);
    } else if (response_->generatedSize() > 0) {
        connect(socket_, &QTcpSocket::bytesWritten, this, &HttpTestConnection::sendGenerated);
        sendGenerated();
    } else {
        // This covers fixed parts. Even with no parts, the delay still passes before the socket is
        // closed.
        QTimer::singleShot(response_->partDelayMs(), this, &HttpTestConnection::sendNextPart);
    }
}

void HttpTestConnection::sendNextPart()
{
    // disconnectFromHost lets pending writes finish before the socket closes.
    if (nextPart_ == response_->parts().size()) {
        socket_->disconnectFromHost();
        return;
    }
    socket_->write(response_->parts()[nextPart_++]);
    QTimer::singleShot(response_->partDelayMs(), this, &HttpTestConnection::sendNextPart);
}

void HttpTestConnection::sendGenerated()
{
    bool more = true;
    // Writing pauses once 256 KiB is queued, and each bytesWritten signal resumes it, so a large
    // body never sits in memory whole.
    while (more && socket_->bytesToWrite() < MaxQueuedBytes)
        more = writeGeneratedPiece();
    if (!more)
        disconnect(socket_, &QTcpSocket::bytesWritten, this, &HttpTestConnection::sendGenerated);
}

void HttpTestConnection::sendGeneratedPiece()
{
    if (writeGeneratedPiece())
        QTimer::singleShot(response_->partDelayMs(), this, &HttpTestConnection::sendGeneratedPiece);
}

bool HttpTestConnection::writeGeneratedPiece()
{
    const qint64 size = response_->generatedSize();
    // The last piece is shortened: with size 10 and piece size 4 the writes are 4, 4 and 2 bytes.
    const qint64 length = std::min(response_->pieceSize(), size - generatedSent_);
    socket_->write(response_->generatedPiece(generatedSent_, length));
    generatedSent_ += length;
    if (generatedSent_ < size)
        return true;
    socket_->disconnectFromHost();
    return false;
}

} // namespace support
