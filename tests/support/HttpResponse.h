#pragma once
// What a route of HttpTestServer answers: a scripted response, from a plain page to a
// broken or endless one. Build one with a factory, e.g. HttpResponse::page(bytes).

#include <QByteArray>
#include <QList>

#include <functional>

namespace support {

class HttpResponse final {
public:
    // A whole body with its content type (page bytes in any encoding, pictures, ...).
    static HttpResponse page(QByteArray body, QByteArray contentType = "text/html");
    // An error status (404, 500, ...) with a short HTML body.
    static HttpResponse status(int code);
    static HttpResponse redirect(int code, QByteArray location);
    // Reads the request and never answers.
    static HttpResponse silent();
    // Announces `announcedLength` body bytes, sends `sent`, then closes the connection.
    static HttpResponse cutOff(QByteArray sent, qint64 announcedLength);
    // Sends the headers, then each part `delayMs` after the one before.
    static HttpResponse slow(QList<QByteArray> parts, int delayMs, QByteArray contentType = "text/html");
    // A generated body that announces no length and goes on as if it never ended, in pieces of
    // `pieceSize` bytes `delayMs` apart (0: as fast as the connection takes them). It stops
    // after `stopAfter` bytes all the same, so a client that never cuts it cannot hang a test.
    static HttpResponse endless(qint64 stopAfter, int delayMs = 0, qint64 pieceSize = 64 * 1024,
                                QByteArray contentType = "image/jpeg");
    // Makes the bytes of a generated body at [offset, offset + length).
    using Generator = std::function<QByteArray(qint64 offset, qint64 length)>;
    // A body of `size` bytes made while it is sent, never held whole in memory: by default the
    // alphabet over and over (generatedBytes).
    static HttpResponse generated(qint64 size, QByteArray contentType = "application/octet-stream",
                                  Generator generator = generatedBytes);
    // The alphabet over and over, at [offset, offset + length).
    static QByteArray generatedBytes(qint64 offset, qint64 length);

    // The whole answer starts only after `ms`.
    HttpResponse &delayed(int ms);
    HttpResponse &header(QByteArray name, QByteArray value);

    bool answers() const { return answers_; }
    int delayMs() const { return delayMs_; }
    // Status line and headers, ready to send.
    QByteArray head() const;
    const QList<QByteArray> &parts() const { return parts_; }
    int partDelayMs() const { return partDelayMs_; }
    qint64 generatedSize() const { return generatedSize_; }
    qint64 pieceSize() const { return pieceSize_; }
    QByteArray generatedPiece(qint64 offset, qint64 length) const { return generator_(offset, length); }

private:
    HttpResponse(int status, QByteArray contentType);

    int status_;
    QList<QPair<QByteArray, QByteArray>> headers_;
    QList<QByteArray> parts_;
    int partDelayMs_ = 0;
    qint64 generatedSize_ = 0;
    qint64 pieceSize_ = 64 * 1024;
    bool lengthKnown_ = true;
    Generator generator_;
    qint64 announcedLength_ = -1;
    int delayMs_ = 0;
    bool answers_ = true;
};

} // namespace support
