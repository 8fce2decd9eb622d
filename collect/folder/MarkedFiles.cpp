/*
 * Marks or deletes rows of TaList2 by walking the table's own cursor from first row to last.
 */
#include "collect/folder/MarkedFiles.h"

#include "collect/lists/FileListTable.h"
#include "collect/lists/PendingRow.h"
#include "core/LinkMode.h"
#include "core/LocalFiles.h"

namespace collect {

void MarkedFiles::MarkAll()
{
    db::Table &table = dm3_.TaList2;
    table.Open();
    for (table.First(); !table.Eof(); table.Next()) {
        PendingRow row(table, PendingRow::Edit);
        // Every row is rewritten and posted, already-marked rows included.
        row[core::kMarkField].setAsString(core::kMark);
        row.Post();
    }
}

DeletionCount MarkedFiles::DeleteMarked()
{
    db::Table &table = dm3_.TaList2;
    table.Open();
    DeletionCount count;
    table.First();
    while (!table.Eof()) {
        if (table.FieldByName(core::kMarkField).AsString() != core::kMark) {
            table.Next();
            continue;
        }
        if (core::RemoveFile(table.FieldByName(kFullPathField).AsString()) == core::Removal::Failed) {
            ++count.failed;
            table.Next();
            continue;
        }
        // There is no Next after Delete: the loop checks whatever row the cursor stands on after
        // the deletion.
        table.Delete();
        ++count.removed;
    }
    table.Close();
    return count;
}

} // namespace collect
