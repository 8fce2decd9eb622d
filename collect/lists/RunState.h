#pragma once
// The run-level state of the main window that the crawler, the folder scan and the list
// pages share: what a run follows, where it started and what it has counted.

#include <QByteArray>
#include <QDateTime>

namespace collect {

struct RunState {
    // Page links are followed; cleared by a collect run, set again when a run ends.
    bool FFollowLinks = true;
    // The run fetches only the marked picture addresses.
    bool FCollectMode = false;
    // The host of the crawl's start address, as the crawler keeps addresses (bytes).
    QByteArray FStartHost;
    QDateTime FStartTime;
    // Page links recorded in this crawl (the folder scan counts its matching files here).
    int FFoundCount = 0;
    // Files added to the file list; compared with the picture limit.
    int FListedCount = 0;
    // Picture documents that ended with data on channels 1..6; compared with the picture limit.
    int FDownloadCount = 0;
    // Picture addresses recorded; 0 again only when the picture list is emptied.
    int FPictureLinkCount = 0;
    // The No of the last page row a channel took; the next search starts after it.
    int FLinkCursor = 0;
    // The same for picture rows, within one run: every run starts at the first row, and an
    // emptied picture list numbers from 1 again.
    int FPictureCursor = 0;
};

// Puts a search (FLinkCursor or FPictureCursor) back so that it passes the row `no` again.
inline void LowerCursor(int &cursor, int no)
{
    if (no - 1 < cursor)
        cursor = no - 1;
}

} // namespace collect
