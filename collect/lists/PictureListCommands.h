#pragma once
// The commands of the picture-address page on its rows: resetting their status, marking or
// unmarking them all, and deleting the grid's current row.

#include "collect/lists/DataMd3.h"
#include "core/LinkMode.h"

#include <functional>

namespace collect {

class PendingRow;

class PictureListCommands final {
public:
    // Whether a crawl channel is fetching the picture row numbered `no` at this moment.
    using InFlight = std::function<bool(int no)>;

    // The mode words are the caller's own array, read at every write.
    PictureListCommands(TDM3 &dm3, const core::ModeWords &modeWords, InFlight inFlight = {});

    // Every row back to "----", marks kept; a row being fetched stays started. Ends on the
    // first row of the picker cursor.
    void ResetModes();
    // Every row marked, on the grid's cursor, which is left at the end.
    void MarkAll();
    // Every row unmarked and back to "----" but a row being fetched; the grid is refreshed.
    void UnmarkAll();
    // The grid's current row goes at once; the engine refuses on an empty list.
    void DeleteCurrent();

private:
    void forEveryRow(db::Table &rows, const std::function<void(PendingRow &row)> &change);
    void notVisited(PendingRow &row);

    TDM3 &dm3_;
    const core::ModeWords &modeWords_;
    InFlight inFlight_;
};

} // namespace collect
