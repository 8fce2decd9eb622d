#include "tests/support/HttpTestConnection.h"

#include <QTcpSocket>
#include <QTimer>

namespace support {
namespace {

constexpr qint64 GeneratedPieceSize = 64 * 1024;
// Bytes queued in the socket before the generated body waits for them to drain.
constexpr qint64 MaxQueuedBytes = 4 * GeneratedPieceSize;

} // namespace

HttpTestConnection::HttpTestConnection(QTcpSocket *socket, Router router, QObject *parent)
    : QObject(parent), socket_(socket), router_(std::move(router))
{
    socket_->setParent(this);
    connect(socket_, &QTcpSocket::readyRead, this, &HttpTestConnection::readRequest);
    connect(socket_, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    readRequest();
}

void HttpTestConnection::readRequest()
{
    received_ += socket_->readAll();
    if (response_ || !received_.contains("\r\n\r\n"))
        return;
    response_ = router_(received_.left(received_.indexOf("\r\n")));
    if (response_->answers())
        QTimer::singleShot(response_->delayMs(), this, &HttpTestConnection::sendHead);
}

void HttpTestConnection::sendHead()
{
    socket_->write(response_->head());
    if (response_->generatedSize() > 0) {
        connect(socket_, &QTcpSocket::bytesWritten, this, &HttpTestConnection::sendGenerated);
        sendGenerated();
    } else {
        QTimer::singleShot(response_->partDelayMs(), this, &HttpTestConnection::sendNextPart);
    }
}

void HttpTestConnection::sendNextPart()
{
    if (nextPart_ == response_->parts().size()) {
        socket_->disconnectFromHost();
        return;
    }
    socket_->write(response_->parts()[nextPart_++]);
    QTimer::singleShot(response_->partDelayMs(), this, &HttpTestConnection::sendNextPart);
}

void HttpTestConnection::sendGenerated()
{
    const qint64 size = response_->generatedSize();
    while (generatedSent_ < size && socket_->bytesToWrite() < MaxQueuedBytes) {
        const qint64 length = std::min(GeneratedPieceSize, size - generatedSent_);
        socket_->write(response_->generatedPiece(generatedSent_, length));
        generatedSent_ += length;
    }
    if (generatedSent_ == size) {
        disconnect(socket_, &QTcpSocket::bytesWritten, this, &HttpTestConnection::sendGenerated);
        socket_->disconnectFromHost();
    }
}

} // namespace support
