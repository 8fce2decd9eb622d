#pragma once
// platform/http: the HTTP client control the crawler channels and the single fetch use,
// on QNetworkAccessManager. It uses Qt Core and Network only (no widgets).
//
// A request runs inside the control on the user-interface thread: GetDoc returns at
// once and the document arrives through OnDocOutput events (Begin once the final
// headers are known, Data per arrival, End always last unless the request was
// cancelled). When End fires the control is already idle, so the handler may start
// the next request. Redirects are followed up to five times; a redirect's own answer
// fires no event. Non-2xx statuses are reported, not judged. The network is read only as
// fast as the events take the data, so a body of any size costs the same bounded memory.
// A handler may cancel or start requests, but must not destroy the control it is called
// from.

#include "platform/http/DocOutput.h"

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>
#include <memory>
#include <optional>

class QFile;
class QNetworkReply;

namespace http {

class HttpControl final : public QObject {
    Q_OBJECT
public:
    enum RequestStates : int { Idle = 0, Requesting = 1, Receiving = 2 };

    explicit HttpControl(QObject *parent = nullptr);
    ~HttpControl() override;

    // Starts fetching `url` (a byte string, kept as given) and returns the request's
    // number. A request still in flight is cancelled first, silently. With an output
    // file the body is written into it (replacing its content), not kept in memory.
    quint64 GetDoc(const QByteArray &url, const QString &outputFileName = {});
    // Drops the request in flight; no event fires for it afterwards.
    void CancelRequest();

    bool RequestBusy() const { return state_ != Idle; }
    int RequestState() const { return state_; }
    // The address of the current or last request, exactly as given to GetDoc.
    QByteArray URL() const { return url_; }
    // The host the current or last request went to (after redirects).
    QString RemoteHost() const { return remoteHost_; }

    // An HTTP proxy, off by default; the system's proxy configuration is never used.
    // Changes apply from the next GetDoc on.
    bool ProxyEnabled() const { return proxyEnabled_; }
    void setProxyEnabled(bool enabled) { proxyEnabled_ = enabled; }
    QString ProxyAddress() const { return proxyAddress_; }
    void setProxyAddress(const QString &address) { proxyAddress_ = address; }
    int ProxyPort() const { return proxyPort_; }
    void setProxyPort(int port) { proxyPort_ = port; }

    // The TLS settings of later https requests, e.g. with an extra trusted certificate
    // for tests. Certificates are always verified.
    void setSslConfiguration(const QSslConfiguration &configuration)
    {
        sslConfiguration_ = configuration;
    }

signals:
    void OnDocOutput(const http::DocOutput &output);

private:
    // Cuts a reply off from the control and frees it.
    struct ReplyDropper {
        const QObject *receiver;
        void operator()(QNetworkReply *reply) const;
    };
    using ReplyPtr = std::unique_ptr<QNetworkReply, ReplyDropper>;

    void startHop(const QUrl &url);
    void failLater(const QString &errorText);
    void onHeaders();
    void onData();
    void onFinished();
    void followRedirect();
    // False when the request is over: the file write failed, or the handler dropped or
    // replaced the request.
    bool emitData(const QByteArray &chunk);
    void finish(const QString &errorText);
    DocOutput output(DocOutput::State state) const;

    QNetworkAccessManager manager_;
    std::optional<QSslConfiguration> sslConfiguration_;
    bool proxyEnabled_ = false;
    QString proxyAddress_;
    int proxyPort_ = 0;

    quint64 lastNumber_ = 0;
    QByteArray url_;
    QString remoteHost_;
    RequestStates state_ = Idle;
    int redirects_ = 0;
    int statusCode_ = 0;
    QByteArray contentType_;
    qint64 byteCount_ = 0;
    std::unique_ptr<QFile> outputFile_;
    ReplyPtr reply_{nullptr, ReplyDropper{this}};
};

} // namespace http
