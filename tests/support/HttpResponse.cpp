/*
 * Builds scripted HTTP/1.1 answers for the test server. Factories set the status, headers and a
 * body of fixed parts or of generated bytes, plus the delays between them; accessors expose these
 * to the sender. head() turns the status and headers into the text sent first. Every answer closes
 * the connection. Content-Length is the body's real size unless cutOff announced another or
 * endless dropped it.
 */
#include "tests/support/HttpResponse.h"

#include <algorithm>
#include <cstring>

namespace support {
namespace {

QByteArray reasonOf(int status)
{
    // Codes not listed get the reason "Status"; the numeric code still leads the status line.
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

} // namespace

HttpResponse::HttpResponse(int status, QByteArray contentType) : status_(status)
{
    // An empty content type sends no Content-Type header; redirect and silent rely on this.
    if (!contentType.isEmpty())
        header("Content-Type", std::move(contentType));
}

HttpResponse HttpResponse::page(QByteArray body, QByteArray contentType)
{
    HttpResponse response(200, std::move(contentType));
    response.parts_ = {std::move(body)};
    return response;
}

HttpResponse HttpResponse::status(int code)
{
    HttpResponse response(code, "text/html");
    // E.g. status(404) gives the body "<html><body>404 Not Found</body></html>".
    response.parts_ = {"<html><body>" + QByteArray::number(code) + " " + reasonOf(code) + "</body></html>"};
    return response;
}

HttpResponse HttpResponse::redirect(int code, QByteArray location)
{
    // No body, so head() announces Content-Length: 0.
    HttpResponse response(code, {});
    response.header("Location", std::move(location));
    return response;
}

HttpResponse HttpResponse::silent()
{
    HttpResponse response(200, {});
    // The status stays 200, but answers() false marks that nothing is sent back.
    response.answers_ = false;
    return response;
}

HttpResponse HttpResponse::cutOff(QByteArray sent, qint64 announcedLength)
{
    HttpResponse response = page(std::move(sent), "application/octet-stream");
    // The announced length overrides the real one in head(): cutOff("abc", 10) says
    // Content-Length: 10 and has 3 bytes.
    response.announcedLength_ = announcedLength;
    return response;
}

HttpResponse HttpResponse::slow(QList<QByteArray> parts, int delayMs, QByteArray contentType)
{
    HttpResponse response(200, std::move(contentType));
    response.parts_ = std::move(parts);
    response.partDelayMs_ = delayMs;
    return response;
}

HttpResponse HttpResponse::generated(qint64 size, QByteArray contentType, Generator generator)
{
    HttpResponse response(200, std::move(contentType));
    response.generatedSize_ = size;
    response.generator_ = std::move(generator);
    return response;
}

HttpResponse HttpResponse::endless(qint64 stopAfter, int delayMs, qint64 pieceSize, QByteArray contentType)
{
    // stopAfter becomes the generated size, but with lengthKnown_ false head() sends no
    // Content-Length.
    HttpResponse response = generated(stopAfter, std::move(contentType));
    response.partDelayMs_ = delayMs;
    response.pieceSize_ = pieceSize;
    response.lengthKnown_ = false;
    return response;
}

// The alphabet over and over, so that a misplaced or lost piece shows in the bytes.
QByteArray HttpResponse::generatedBytes(qint64 offset, qint64 length)
{
    constexpr qint64 period = 26;
    constexpr qint64 stretch = 64 * 1024;
    // Built once at one stretch plus one period, so a copy of up to a stretch starting at any of
    // the 26 offsets stays inside it.
    static const QByteArray pattern = [] {
        QByteArray bytes(stretch + period, Qt::Uninitialized);
        for (qint64 i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>('a' + i % period);
        return bytes;
    }();
    QByteArray bytes(length, Qt::Uninitialized);
    for (qint64 done = 0; done < length;) {
        const qint64 piece = std::min(stretch, length - done);
        // The start follows the body position, so pieces join seamlessly: offset 27 gives 27 % 26
        // = 1, so the piece starts with 'b'.
        std::memcpy(bytes.data() + done, pattern.constData() + (offset + done) % period, piece);
        done += piece;
    }
    return bytes;
}

HttpResponse &HttpResponse::delayed(int ms)
{
    delayMs_ = ms;
    return *this;
}

HttpResponse &HttpResponse::header(QByteArray name, QByteArray value)
{
    // Headers go out in the order added; a repeated name is sent twice, not replaced.
    headers_.append({std::move(name), std::move(value)});
    return *this;
}

QByteArray HttpResponse::head() const
{
    // An announced length wins; otherwise it is the generated size plus the parts' sizes, e.g.
    // page("hello") gives 0 + 5 = 5.
    qint64 length = announcedLength_ >= 0 ? announcedLength_ : generatedSize_;
    if (announcedLength_ < 0)
        for (const QByteArray &part : parts_)
            length += part.size();
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status_) + " " + reasonOf(status_) + "\r\n";
    for (const auto &[name, value] : headers_)
        head += name + ": " + value + "\r\n";
    if (lengthKnown_)
        head += "Content-Length: " + QByteArray::number(length) + "\r\n";
    // Without a Content-Length, as for endless, the client can only tell the body's end by the
    // connection closing.
    head += "Connection: close\r\n\r\n";
    return head;
}

} // namespace support
