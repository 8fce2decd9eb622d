#include "platform/http/HttpControl.h"

#include <QFile>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace http {
namespace {

constexpr int MaxRedirects = 5;
// What a reply may hold unread before it stops reading from the network; each data event
// carries at most about this much.
constexpr qint64 ReadBufferSize = 1024 * 1024;

// A request line cannot carry spaces, control bytes or raw non-ASCII bytes; everything
// else, existing %XX escapes included, goes as given.
QUrl wireUrl(QByteArrayView address)
{
    static constexpr char hexDigits[] = "0123456789ABCDEF";
    QByteArray encoded;
    encoded.reserve(address.size());
    for (const char c : address) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte > 0x20 && byte < 0x7f) {
            encoded += c;
        } else {
            encoded += '%';
            encoded += hexDigits[byte >> 4];
            encoded += hexDigits[byte & 0xf];
        }
    }
    return QUrl::fromEncoded(encoded);
}

bool isWebAddress(const QUrl &url)
{
    return url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https")
        && !url.host().isEmpty();
}

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Empty when the answer arrived whole; an error status that came with its body is the
// caller's to judge, not a transport failure.
QString transportErrorOf(const QNetworkReply &reply)
{
    const QNetworkReply::NetworkError error = reply.error();
    if (error == QNetworkReply::NoError)
        return {};
    const bool fromStatus = (error >= QNetworkReply::ContentAccessDenied
                             && error <= QNetworkReply::UnknownContentError)
        || (error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError);
    if (fromStatus && reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
        return {};
    return reply.errorString().isEmpty() ? QStringLiteral("Network error") : reply.errorString();
}

QString writeErrorOf(const QFile &file)
{
    return QStringLiteral("Cannot write %1: %2").arg(file.fileName(), file.errorString());
}

} // namespace

// Not abort(): it reports a cancel error, and a reply whose own error is already queued
// then complains when that error arrives. Deleting the reply stops its transfer.
void HttpControl::ReplyDropper::operator()(QNetworkReply *reply) const
{
    QObject::disconnect(reply, nullptr, receiver, nullptr);
    reply->deleteLater();
}

HttpControl::HttpControl(QObject *parent) : QObject(parent)
{
    manager_.setProxy(QNetworkProxy::NoProxy);
}

HttpControl::~HttpControl() = default;

quint64 HttpControl::GetDoc(const QByteArray &url, const QString &outputFileName)
{
    CancelRequest();
    ++lastNumber_;
    url_ = url;
    redirects_ = 0;
    statusCode_ = 0;
    contentType_.clear();
    byteCount_ = 0;
    state_ = Requesting;

    const QUrl target = wireUrl(url);
    remoteHost_ = target.host();
    if (!isWebAddress(target)) {
        failLater(QStringLiteral("Not an http or https address"));
        return lastNumber_;
    }
    if (!outputFileName.isEmpty()) {
        outputFile_ = std::make_unique<QFile>(outputFileName);
        if (!outputFile_->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            failLater(writeErrorOf(*outputFile_));
            return lastNumber_;
        }
    }
    manager_.setProxy(proxyEnabled_ ? QNetworkProxy(QNetworkProxy::HttpProxy, proxyAddress_,
                                                    static_cast<quint16>(proxyPort_))
                                    : QNetworkProxy(QNetworkProxy::NoProxy));
    startHop(target);
    return lastNumber_;
}

void HttpControl::CancelRequest()
{
    state_ = Idle;
    reply_.reset();
    outputFile_.reset();
}

void HttpControl::startHop(const QUrl &url)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    if (sslConfiguration_)
        request.setSslConfiguration(*sslConfiguration_);
    remoteHost_ = url.host();
    reply_.reset(manager_.get(request));
    reply_->setReadBufferSize(ReadBufferSize);
    connect(reply_.get(), &QNetworkReply::metaDataChanged, this, &HttpControl::onHeaders);
    connect(reply_.get(), &QNetworkReply::readyRead, this, &HttpControl::onData);
    connect(reply_.get(), &QNetworkReply::finished, this, &HttpControl::onFinished);
}

// The end event must come after GetDoc has returned, as it does for any other failure.
void HttpControl::failLater(const QString &errorText)
{
    QTimer::singleShot(0, this, [this, number = lastNumber_, errorText] {
        if (state_ != Idle && lastNumber_ == number)
            finish(errorText);
    });
}

void HttpControl::onHeaders()
{
    if (state_ == Receiving)
        return;
    statusCode_ = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (isRedirect(statusCode_) && reply_->hasRawHeader("Location")) {
        followRedirect();
        return;
    }
    state_ = Receiving;
    contentType_ = reply_->rawHeader("Content-Type");
    emit OnDocOutput(output(DocOutput::Begin));
}

void HttpControl::followRedirect()
{
    if (++redirects_ > MaxRedirects) {
        finish(QStringLiteral("Too many redirects"));
        return;
    }
    const QUrl target = reply_->url().resolved(wireUrl(reply_->rawHeader("Location")));
    if (!isWebAddress(target)) {
        finish(QStringLiteral("Redirected to an address that is not http or https"));
        return;
    }
    startHop(target);
}

void HttpControl::onData()
{
    emitData(reply_->readAll());
}

bool HttpControl::emitData(const QByteArray &chunk)
{
    if (chunk.isEmpty())
        return true;
    byteCount_ += chunk.size();
    DocOutput data = output(DocOutput::Data);
    if (!outputFile_)
        data.chunk_ = chunk;
    else if (outputFile_->write(chunk) != chunk.size()) {
        finish(writeErrorOf(*outputFile_));
        return false;
    }
    const quint64 number = lastNumber_;
    emit OnDocOutput(data);
    return state_ != Idle && lastNumber_ == number;
}

void HttpControl::onFinished()
{
    if (!emitData(reply_->readAll()))
        return;
    QString errorText = transportErrorOf(*reply_);
    if (errorText.isEmpty() && outputFile_ && !outputFile_->flush())
        errorText = writeErrorOf(*outputFile_);
    finish(errorText);
}

// The request is released before the event, so its handler finds the control idle.
void HttpControl::finish(const QString &errorText)
{
    DocOutput end = output(DocOutput::End);
    end.errorText_ = errorText;
    CancelRequest();
    emit OnDocOutput(end);
}

DocOutput HttpControl::output(DocOutput::State state) const
{
    DocOutput result(state, lastNumber_);
    result.byteCount_ = byteCount_;
    result.statusCode_ = statusCode_;
    result.contentType_ = contentType_;
    return result;
}

} // namespace http
