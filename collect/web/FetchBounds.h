#pragma once
// How much any fetch of the crawler or of channel 0 takes in, and how long it may wait, so that
// no answer, however long or slow, fills the disk, the memory or the run.

#include "collect/web/CrawlPace.h"
#include "core/LocalFiles.h"

#include <QByteArray>
#include <QByteArrayView>

namespace collect {

class CollectOptions;

// A page's text is kept up to this many bytes; the rest is not fetched.
inline constexpr qsizetype kPageTextCap = 16 * 1024 * 1024;

struct FetchBounds {
    // A picture body beyond this counts as too big for any size check.
    qint64 largestPicture = core::kLargestPictureBytes;

    // The most bytes a picture body may reach before its fetch is cut as refused by the size
    // check: the check's upper bound when it is on, never more than `largestPicture`.
    qint64 pictureBytes(const CollectOptions &options) const;
};

// Appends `chunk` to `text` up to kPageTextCap; false when the cap cut it.
bool AppendPageText(QByteArray &text, QByteArrayView chunk);

// Whether a request that has waited `ticks` ticks is past the run's time limit (60 seconds when
// its text is not a number).
bool PastTimeLimit(const CrawlPace &pace, int ticks, const CollectOptions &options);

} // namespace collect
