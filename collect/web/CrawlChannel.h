#pragma once
// The fetch channels' records: channel 0 is the web view's single fetch, 1..6 the crawler's,
// each stepped by its own timer through the states below.

#include <QByteArray>
#include <QString>

#include <array>

namespace http {
class HttpControl;
}

namespace collect {

enum class ChannelState : int {
    chReady = 0,     // takes new work on its next tick
    chAssigning = 1, // work is being assigned (only within one tick)
    chFetching = 2,  // a request is in flight; its ticks count toward the time limit
    chDone = 3,      // the document ended with data; processed on the next tick
    chFailed = 4,    // the document ended without data (or failed)
    chFinished = 5,  // no more work or a limit reached; the next tick stops the channel
};

struct CrawlChannel {
    http::HttpControl *grHttp = nullptr; // the channel's own control, which it alone drives
    int grNo = 0;    // No of the list row being fetched
    int grLevel = 0; // link distance of the page row fetched last
    int grTicks = 0; // ticks spent fetching
    ChannelState grState = ChannelState::chReady;
    QByteArray grHost;   // the host relative links resolve against; a picture's own host
    QByteArray grURL;    // the address being fetched, as listed
    QByteArray grSource; // the page text received so far
    QString grFile;      // the local file that receives a fetched picture
    bool grFree = true;  // the pool may start the channel
    bool grImage = false;
    // The number of the channel's current request: an event of any other is stale.
    quint64 grRequest = 0;
    // The row of grURL is started and not finished yet, so a failure or a stop must settle it.
    bool grTaken = false;
};

inline constexpr int kFirstCrawlChannel = 1;
inline constexpr int kLastCrawlChannel = 6;

using CrawlChannels = std::array<CrawlChannel, kLastCrawlChannel + 1>;
// HTTP0 (the single fetch) and HTTP1..HTTP6, in that order.
using ChannelControls = std::array<http::HttpControl *, kLastCrawlChannel + 1>;

} // namespace collect
