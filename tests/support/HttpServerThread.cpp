/*
 * Owns an HttpTestServer that lives on its own QThread. The constructor creates and sets up the
 * server there, and the destructor destroys it there before stopping the thread.
 */
#include "tests/support/HttpServerThread.h"

namespace support {

HttpServerThread::HttpServerThread(const std::function<void(HttpTestServer &)> &setUp)
{
    anchor_.moveToThread(&thread_);
    thread_.start();
    // This blocks until the work is done, so baseUrl_ is set when the constructor returns, and
    // capturing setUp by reference holds.
    runThere([&] {
        server_ = std::make_unique<HttpTestServer>();
        setUp(*server_);
        baseUrl_ = server_->baseUrl();
    });
}

HttpServerThread::~HttpServerThread()
{
    runThere([this] { server_.reset(); });
    thread_.quit();
    thread_.wait();
}

void HttpServerThread::runThere(const std::function<void()> &work)
{
    QMetaObject::invokeMethod(&anchor_, work, Qt::BlockingQueuedConnection);
}

} // namespace support
