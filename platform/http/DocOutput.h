#pragma once
// One step of a document's arrival, as HttpControl reports it through OnDocOutput.

#include <QByteArray>
#include <QString>

namespace http {

class HttpControl;

class DocOutput final {
public:
    enum State : int { Begin = 1, Data = 3, End = 5 };

    int OutputState() const { return state_; }
    // Body bytes received so far by the request, also when they went to the output file.
    qint64 ByteCount() const { return byteCount_; }
    // The chunk of a data event; empty when the body streams into an output file.
    QByteArray ReadData() const { return chunk_; }
    // The number GetDoc returned for the request, so a caller can ignore stale events.
    quint64 RequestNumber() const { return requestNumber_; }
    // The final response's HTTP status once its headers are known, else 0.
    int StatusCode() const { return statusCode_; }
    // The final response's Content-Type header as sent, once its headers are known.
    QByteArray ContentType() const { return contentType_; }
    // Set at the end when the document did not arrive whole: no answer, a broken
    // connection, a failed TLS check, too many redirects, an unusable address.
    bool TransportError() const { return !errorText_.isEmpty(); }
    QString ErrorText() const { return errorText_; }

private:
    friend class HttpControl;
    DocOutput(State state, quint64 requestNumber) : state_(state), requestNumber_(requestNumber) {}

    State state_;
    quint64 requestNumber_;
    qint64 byteCount_ = 0;
    int statusCode_ = 0;
    QByteArray contentType_;
    QByteArray chunk_;
    QString errorText_;
};

} // namespace http
