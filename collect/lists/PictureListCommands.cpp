/*
 * Each row command walks a table and edits every row, each inside its own PendingRow. Resetting
 * uses the picker cursor, marking uses the grid cursor and unmarking uses the writer cursor. After
 * unmarking, the grid is refreshed, because its own cursor did not make the edits.
 */
#include "collect/lists/PictureListCommands.h"

#include "collect/lists/CrawlTables.h"
#include "collect/lists/PendingRow.h"

namespace collect {

PictureListCommands::PictureListCommands(TDM3 &dm3, const core::ModeWords &modeWords, InFlight inFlight)
    : dm3_(dm3), modeWords_(modeWords), inFlight_(std::move(inFlight))
{
}

void PictureListCommands::forEveryRow(db::Table &rows, const std::function<void(PendingRow &row)> &change)
{
    rows.Open();
    for (rows.First(); !rows.Eof(); rows.Next()) {
        PendingRow row(rows, PendingRow::Edit);
        change(row);
        // A refused post throws, the PendingRow cancels that row and the walk stops there.
        row.Post();
    }
}

// A row a channel holds keeps "開始": its channel settles it, and a reset would let another
// channel take it meanwhile.
void PictureListCommands::notVisited(PendingRow &row)
{
    // Without an InFlight callback, every started row is reset.
    if (inFlight_ && row[kModeField].AsInteger() == core::mdStarted && inFlight_(row[kNoField].AsInteger()))
        return;
    row[kModeField].setAsInteger(core::mdNotVisited);
    row[kCommentField].setAsString(modeWords_.at(core::mdNotVisited));
}

void PictureListCommands::ResetModes()
{
    db::Table &picker = dm3_.TaLinkImg3;
    forEveryRow(picker, [this](PendingRow &row) { notVisited(row); });
    picker.First();
}

void PictureListCommands::MarkAll()
{
    forEveryRow(dm3_.TaLinkImg, [](PendingRow &row) { row[core::kMarkField].setAsString(core::kMark); });
}

void PictureListCommands::UnmarkAll()
{
    forEveryRow(dm3_.TaLinkImg2, [this](PendingRow &row) {
        row[core::kMarkField].setAsString(QString());
        notVisited(row);
    });
    // The edits went through TaLinkImg2, so the grid's cursor is refreshed to show them.
    dm3_.TaLinkImg.Refresh();
}

void PictureListCommands::DeleteCurrent() { dm3_.TaLinkImg.Delete(); }

} // namespace collect
