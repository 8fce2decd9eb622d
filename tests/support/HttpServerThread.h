#pragma once
// An HttpTestServer on a thread of its own, for tests where the server must keep sending
// while the thread under test is busy, as a real server does:
//
//     support::HttpServerThread server([](support::HttpTestServer &s) {
//         s.route("/big.jpg", support::HttpResponse::generated(64 << 20));
//     });
//     control.GetDoc(server.baseUrl() + "/big.jpg", file);

#include "tests/support/HttpTestServer.h"

#include <QObject>
#include <QThread>
#include <functional>
#include <memory>

namespace support {

class HttpServerThread final {
public:
    // `setUp` runs on the server's thread, before any request is served.
    explicit HttpServerThread(const std::function<void(HttpTestServer &)> &setUp);
    ~HttpServerThread();
    HttpServerThread(const HttpServerThread &) = delete;
    HttpServerThread &operator=(const HttpServerThread &) = delete;

    QByteArray baseUrl() const { return baseUrl_; }

private:
    void runThere(const std::function<void()> &work);

    QThread thread_;
    QObject anchor_; // lives on thread_, so work queued to it runs there
    std::unique_ptr<HttpTestServer> server_;
    QByteArray baseUrl_;
};

} // namespace support
