// The document events of HttpControl against the loopback server: their order and
// bytes, output files, redirects and statuses, broken answers, cancelling, and starting
// the next request from inside the end event.

#include "tests/platform/http/DocRecorder.h"
#include "tests/support/HttpServerThread.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/ProcessMemory.h"
#include "tests/support/ScratchMount.h"
#include "tests/support/TempHome.h"
#include "tests/support/WarningLog.h"

#include <QFile>
#include <QTcpServer>
#include <QThread>
#include <gtest/gtest.h>

using http::DocOutput;
using http::HttpControl;
using support::HttpResponse;
using support::HttpTestServer;

namespace {

// Members are built in order, and the recorder has to follow the control it listens to.
class HttpControlTest : public testing::Test {
protected:
    QByteArray url(const QByteArray &path) const { return server.baseUrl() + path; }

    HttpTestServer server;
    HttpControl control;
    DocRecorder recorder{control};
};

// Once the probe is destroyed nothing listens on this port, so connecting to it is refused.
quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

TEST_F(HttpControlTest, ReportsBeginThenEachArrivalThenEndWithTheBytes)
{
    const QList<QByteArray> parts = {"<html><head><meta charset=\"Shift_JIS\"></head>",
                                     "<body>\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x83\x79\x81\x5b\x83\x57",
                                     "</body></html>"};
    server.route("/sjis.html", HttpResponse::slow(parts, 40, "text/html; charset=Shift_JIS"));

    // Events only arrive while the event loop runs, so the recorder misses none before the wait.
    const quint64 number = control.GetDoc(url("/sjis.html"));
    ASSERT_TRUE(recorder.waitForEnd());

    const std::vector<int> states = recorder.states();
    ASSERT_GE(states.size(), 4u);
    EXPECT_EQ(states.front(), DocOutput::Begin);
    EXPECT_EQ(states.back(), DocOutput::End);
    EXPECT_TRUE(std::all_of(states.begin() + 1, states.end() - 1,
                            [](int state) { return state == DocOutput::Data; }));
    // ByteCount is the running total. If one Data event carries n bytes and the next carries m,
    // they report n and n+m. The bytes are compared unchanged, with no charset conversion.
    qint64 received = 0;
    for (const DocOutput &output : recorder.events) {
        received += output.ReadData().size();
        EXPECT_EQ(output.ByteCount(), received);
        EXPECT_EQ(output.RequestNumber(), number);
    }
    EXPECT_EQ(recorder.body(), parts.join());
    EXPECT_EQ(recorder.events.front().StatusCode(), 200);
    EXPECT_EQ(recorder.events.back().StatusCode(), 200);
    EXPECT_FALSE(recorder.events.back().TransportError());
}

TEST_F(HttpControlTest, StreamsTheBodyIntoTheOutputFileReplacingItsContent)
{
    // The old file is 1000 bytes longer than the body. If the file were not truncated, its tail
    // would remain and the comparison would fail.
    constexpr qint64 size = 3 * 1024 * 1024 + 17;
    server.route("/big.jpg", HttpResponse::generated(size, "image/jpeg"));
    support::ScratchDir dir;
    const QString fileName = dir.file("0000.jpg");
    {
        QFile old(fileName);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(size + 1000, 'x'));
    }

    control.GetDoc(url("/big.jpg"), fileName);
    ASSERT_TRUE(recorder.waitForEnd(0, 20000));

    const DocOutput end = *recorder.endOf();
    EXPECT_FALSE(end.TransportError()) << end.ErrorText().toStdString();
    EXPECT_EQ(end.ByteCount(), size);
    const std::vector<int> states = recorder.states();
    EXPECT_GT(std::count(states.begin(), states.end(), int(DocOutput::Data)), 1);
    // With an output file the events carry no bytes, but there is still more than one Data event
    // to report progress.
    EXPECT_TRUE(recorder.body().isEmpty());
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll() == HttpResponse::generatedBytes(0, size));
}

// The server runs on its own thread and sends as fast as the connection takes it, while the
// receiving thread is busy with each arrival as a crawl's window is: the network layer must
// stop reading rather than pile the picture up in memory.
TEST(HttpControlLargeBody, APictureStreamsIntoItsFileInBoundedMemory)
{
    // Each event records the largest rise in resident memory seen so far and then sleeps 1 ms. A
    // 96 MB body held in memory would exceed the 40 MB bound.
    constexpr qint64 size = 96 * 1024 * 1024;
    constexpr double boundMb = 40;
    support::HttpServerThread server([](HttpTestServer &s) {
        s.route("/huge.jpg", HttpResponse::generated(size, "image/jpeg"));
    });
    const support::ScratchDir dir;
    const QString fileName = dir.file("huge.jpg");
    HttpControl control;
    DocRecorder recorder(control);
    const double before = support::residentMb();
    double growth = 0;
    recorder.onEvent = [&](const DocOutput &) {
        growth = std::max(growth, support::residentMb() - before);
        QThread::usleep(1000);
    };

    control.GetDoc(server.baseUrl() + "/huge.jpg", fileName);
    ASSERT_TRUE(recorder.waitForEnd(0, 60000));

    const DocOutput end = *recorder.endOf();
    EXPECT_FALSE(end.TransportError()) << end.ErrorText().toStdString();
    EXPECT_EQ(end.ByteCount(), size);
    EXPECT_LT(growth, boundMb) << "events: " << recorder.events.size();
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.size(), size);
    // Compared in 1 MiB pieces so the check itself does not read 96 MB at once.
    for (qint64 offset = 0; offset < size; offset += 1 << 20)
        ASSERT_TRUE(file.read(1 << 20) == HttpResponse::generatedBytes(offset, std::min<qint64>(1 << 20, size - offset)))
            << "at " << offset;
}

TEST_F(HttpControlTest, AFullDiskEndsTheRequestWithAnErrorNamingTheFile)
{
    // A 64 KiB disk cannot hold the 256 KiB body. The test is skipped when the mount is not
    // available.
    support::ScratchMount disk(64 * 1024);
    if (!disk.failure().isEmpty())
        GTEST_SKIP() << disk.failure().toStdString();
    server.route("/big.jpg", HttpResponse::generated(256 * 1024, "image/jpeg"));
    const QString fileName = disk.file("0000.jpg");

    control.GetDoc(url("/big.jpg"), fileName);
    ASSERT_TRUE(recorder.waitForEnd());

    const DocOutput end = *recorder.endOf();
    EXPECT_TRUE(end.TransportError());
    EXPECT_TRUE(end.ErrorText().contains(fileName)) << end.ErrorText().toStdString();
}

TEST_F(HttpControlTest, EndReportsTheFinalStatusAndWhetherTheTransportFailed)
{
    // The hop chain runs 301, then 302 to the other server, then 303 back, then 307 to the
    // relative "hop5", which resolves to /hop5, then 308 to /page.html. It must end with 200 and
    // the page.
    HttpTestServer other;
    server.route("/page.html", HttpResponse::page("<p>ok</p>"));
    server.route("/missing.html", HttpResponse::status(404));
    server.route("/broken.cgi", HttpResponse::status(500));
    server.route("/hop1", HttpResponse::redirect(301, "/hop2"));
    server.route("/hop2", HttpResponse::redirect(302, other.baseUrl() + "/hop3"));
    other.route("/hop3", HttpResponse::redirect(303, server.baseUrl() + "/hop4"));
    server.route("/hop4", HttpResponse::redirect(307, "hop5"));
    server.route("/hop5", HttpResponse::redirect(308, "/page.html"));
    server.route("/moved", HttpResponse::redirect(301, "/missing.html"));
    server.route("/loop", HttpResponse::redirect(302, "/loop"));
    server.route("/half.bin", HttpResponse::cutOff("half", 1000));
    const QByteArray refused = "http://127.0.0.1:" + QByteArray::number(closedPort()) + "/a.html";

    // /loop redirects to itself and ends with 302, a transport error and no Begin. /half.bin stops
    // after "half", so its bytes arrive but the end reports a transport error with status 200.
    // ftp, file and the refused port end with status 0 and no Begin.
    struct Case {
        QByteArray address;
        int status;
        bool transportError;
        bool begins;
        QByteArray body;
    } cases[] = {
        {url("/page.html"), 200, false, true, "<p>ok</p>"},
        {url("/missing.html"), 404, false, true, "<html><body>404 Not Found</body></html>"},
        {url("/broken.cgi"), 500, false, true, "<html><body>500 Internal Server Error</body></html>"},
        {url("/hop1"), 200, false, true, "<p>ok</p>"},
        {url("/moved"), 404, false, true, "<html><body>404 Not Found</body></html>"},
        {url("/loop"), 302, true, false, ""},
        {url("/half.bin"), 200, true, true, "half"},
        {refused, 0, true, false, ""},
        {"ftp://127.0.0.1/a.jpg", 0, true, false, ""},
        {"file:///etc/hostname", 0, true, false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        recorder.events.clear();
        const qsizetype requestsBefore = server.requestLines().size();

        control.GetDoc(c.address);
        // GetDoc only starts the request. Every event comes later, from the event loop.
        EXPECT_TRUE(recorder.events.empty()) << "an event fired inside GetDoc";
        ASSERT_TRUE(recorder.waitForEnd());

        const DocOutput end = *recorder.endOf();
        EXPECT_EQ(end.StatusCode(), c.status);
        EXPECT_EQ(end.TransportError(), c.transportError) << end.ErrorText().toStdString();
        EXPECT_EQ(recorder.states().front() == DocOutput::Begin, c.begins);
        EXPECT_EQ(recorder.body(), c.body);
        EXPECT_EQ(end.ByteCount(), c.body.size());
        // URL keeps the address asked for, not where the redirects ended.
        EXPECT_EQ(control.URL(), c.address);
        if (c.address == url("/loop")) {
            EXPECT_EQ(server.requestLines().size() - requestsBefore, 6)
                << "the first request and five redirects";
        }
    }
}

// After each kind of cancel the control must be idle at once, and 300 ms of event processing must
// add no event.
TEST_F(HttpControlTest, NoEventFiresAfterCancelRequest)
{
    server.route("/late.html", HttpResponse::page("late").delayed(150));
    server.route("/never.html", HttpResponse::silent());
    server.route("/slow.html", HttpResponse::slow({"one", "two", "three"}, 30));

    struct Case {
        const char *path;
        bool cancelAtFirstData;
    } cases[] = {
        {"/late.html", false},  // the server answers after the cancel
        {"/never.html", false}, // the caller's time limit gives up
        {"/slow.html", true},   // from inside the data event
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        recorder.events.clear();
        // The handler holds `c` by reference and is replaced in every case, so each case cancels
        // only by its own rule.
        recorder.onEvent = [&](const DocOutput &output) {
            if (c.cancelAtFirstData && output.OutputState() == DocOutput::Data)
                control.CancelRequest();
        };
        const qsizetype requestsBefore = server.requestLines().size();

        control.GetDoc(url(c.path));
        if (c.cancelAtFirstData) {
            ASSERT_TRUE(support::waitFor([&] { return !control.RequestBusy(); }));
        } else {
            // Waiting until the server has seen the request makes sure the cancel hits a request
            // in flight.
            ASSERT_TRUE(support::waitFor([&] { return server.requestLines().size() > requestsBefore; }));
            control.CancelRequest();
        }
        EXPECT_FALSE(control.RequestBusy());
        EXPECT_EQ(control.RequestState(), HttpControl::Idle);
        const std::size_t eventsAtCancel = recorder.events.size();
        support::processEventsFor(300);
        EXPECT_EQ(recorder.events.size(), eventsAtCancel);
        EXPECT_EQ(control.URL(), url(c.path));
    }
}

TEST_F(HttpControlTest, IsIdleInsideTheEndEventSoTheHandlerMayStartTheNextRequest)
{
    server.route("/first.html", HttpResponse::page("first"));
    server.route("/second.html", HttpResponse::page("second"));
    bool busyAtEnd = true;
    int stateAtEnd = -1;
    quint64 second = 0;

    const quint64 first = control.GetDoc(url("/first.html"));
    // Installing the handler after GetDoc is enough, because no event fires inside GetDoc.
    recorder.onEvent = [&](const DocOutput &output) {
        if (output.OutputState() == DocOutput::End && output.RequestNumber() == first) {
            busyAtEnd = control.RequestBusy();
            stateAtEnd = control.RequestState();
            second = control.GetDoc(url("/second.html"));
        }
    };
    EXPECT_TRUE(control.RequestBusy());
    EXPECT_NE(control.RequestState(), HttpControl::Idle);
    // While `second` is still 0, endOf(0) would match the first request's End. The `second != 0`
    // check holds the wait until the second request ends.
    ASSERT_TRUE(support::waitFor([&] { return second != 0 && recorder.endOf(second).has_value(); }));

    EXPECT_FALSE(busyAtEnd);
    EXPECT_EQ(stateAtEnd, HttpControl::Idle);
    EXPECT_NE(second, first);
    QByteArray secondBody;
    for (const DocOutput &output : recorder.events)
        if (output.RequestNumber() == second)
            secondBody += output.ReadData();
    EXPECT_EQ(secondBody, "second");
    EXPECT_EQ(control.URL(), url("/second.html"));
    EXPECT_FALSE(control.RequestBusy());
}

// A new GetDoc drops the pending request entirely, not even an End reaches the recorder for it.
// The 50 ms afterwards would catch a late event.
TEST_F(HttpControlTest, GetDocWhileBusyDropsTheRequestInFlight)
{
    server.route("/never.html", HttpResponse::silent());
    server.route("/next.html", HttpResponse::page("next"));

    control.GetDoc(url("/never.html"));
    const quint64 next = control.GetDoc(url("/next.html"));
    ASSERT_TRUE(recorder.waitForEnd(next));
    support::processEventsFor(50);

    for (const DocOutput &output : recorder.events)
        EXPECT_EQ(output.RequestNumber(), next);
    EXPECT_EQ(recorder.body(), "next");
}

} // namespace

// What a crawl does to its requests: error pages dropped as soon as their status is known,
// answers cut off, requests cancelled mid-way or replaced, redirects, refused connections.
TEST_F(HttpControlTest, EndingRequestsInAnyWayLogsNoWarning)
{
    // Every case writes to the same output file, and the warnings of all of them are checked
    // together at the end.
    server.route("/missing.html", HttpResponse::status(404));
    server.route("/broken.jpg", HttpResponse::cutOff("abc", 1000));
    server.route("/slow.html", HttpResponse::slow({"one", "two", "three"}, 20));
    server.route("/moved.html", HttpResponse::redirect(302, "/missing.html"));
    server.route("/never.html", HttpResponse::silent());
    const QByteArray refused = "http://127.0.0.1:" + QByteArray::number(closedPort()) + "/";
    const support::ScratchDir dir;
    const QString file = dir.file("out.jpg");

    struct Case {
        QByteArray address;
        int cancelAtState; // 0: let it end by itself
    } cases[] = {
        {url("/missing.html"), DocOutput::Begin},
        {url("/moved.html"), DocOutput::Begin},
        {url("/missing.html"), 0},
        {url("/broken.jpg"), 0},
        {url("/broken.jpg"), DocOutput::Data},
        {url("/slow.html"), DocOutput::Data},
        {refused, 0},
    };
    support::WarningLog warnings;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        // A handler cancels as soon as its case's state arrives: at Begin a 404 or redirect is
        // dropped early, at Data the body is cut short.
        recorder.onEvent = [&](const DocOutput &output) {
            if (output.OutputState() == c.cancelAtState)
                control.CancelRequest();
        };
        control.GetDoc(c.address, file);
        ASSERT_TRUE(support::waitFor([&] { return !control.RequestBusy(); }));
        support::processEventsFor(30);
    }
    recorder.onEvent = nullptr;
    // The silent request is replaced by /missing.html, which is replaced in turn by /moved.html.
    // Only the last one is waited for, using the number its GetDoc returns.
    control.GetDoc(url("/never.html"));
    support::processEventsFor(30);
    control.GetDoc(url("/missing.html"));
    ASSERT_TRUE(recorder.waitForEnd(control.GetDoc(url("/moved.html"))));
    support::processEventsFor(50);
    EXPECT_TRUE(warnings.lines().isEmpty()) << warnings.lines().join('\n').toStdString();
}
