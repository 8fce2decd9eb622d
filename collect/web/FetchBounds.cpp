/*
 * Computes the byte limits on picture and page fetches, and the time limit measured in ticks.
 */
#include "collect/web/FetchBounds.h"

#include "collect/settings/CollectOptions.h"

#include <algorithm>

namespace collect {

qint64 FetchBounds::pictureBytes(const CollectOptions &options) const
{
    if (!options.LimitSize())
        return largestPicture;
    const std::optional<int> maxKb = options.MaxSize().value;
    return maxKb ? std::min(largestPicture, LargestBytesWithin(*maxKb)) : largestPicture;
}

bool AppendPageText(QByteArray &text, QByteArrayView chunk)
{
    const qsizetype room = kPageTextCap - text.size();
    // With room 10 and a 25-byte chunk, 10 bytes are appended and false is returned; an empty
    // chunk always returns true.
    text.append(chunk.first(std::min(room, chunk.size())));
    return chunk.size() <= room;
}

bool PastTimeLimit(const CrawlPace &pace, int ticks, const CollectOptions &options)
{
    // At a 300 ms tick, 201 ticks give 60 s, not past a limit of 60; 204 ticks give 61 s, which is
    // past it.
    return pace.secondsOf(ticks) > options.Uchikiri().valueOr(60);
}

} // namespace collect
