/*
 * Wraps a dataset as the current-row hub for the data-aware controls. Each change of the dataset
 * or database calls Sync, which compares a Look with the last one seen. Other rows restart the
 * navigator and emit rowsReset, a change into or out of Insert shows or drops the pending row, and
 * otherwise a cursor moved by code is followed. Moves, reads and writes first check that the
 * cursor still stands where it was seen, and ask for a sync rather than act on stale row numbers.
 * Engine exceptions are caught and reported on a queued call.
 */
#include "platform/dataui/DataSource.h"

#include "platform/db/Query.h"
#include "platform/db/Table.h"

#include <exception>

namespace dataui {

DataSource::DataSource(db::Dataset &dataset, db::Database &database, QObject *parent)
    : QObject(parent), dataset_(dataset), database_(database), table_(dynamic_cast<db::Table *>(&dataset)),
      query_(dynamic_cast<db::Query *>(&dataset)), navigator_(dataset), changes_([this] { Sync(); })
{
    // The first look is taken now rather than at the first change.
    Sync();
    changes_.watch(dataset.changes());
    changes_.watch(database.changes());
}

bool DataSource::Look::sameRows(const Look &other) const
{
    // State is left out: an edit starting or ending keeps the same rows.
    return active == other.active && version == other.version && order == other.order
           && fieldCount == other.fieldCount && queryOpenings == other.queryOpenings;
}

DataSource::Look DataSource::look()
{
    Look now;
    now.active = dataset_.Active();
    now.state = dataset_.State();
    now.version = database_.dataVersion();
    now.fieldCount = dataset_.FieldCount();
    if (table_) {
        // A newline between table and index name keeps different pairs from joining into the same
        // text.
        now.order = table_->TableName() + QLatin1Char('\n') + table_->IndexName();
    } else if (query_) {
        now.order = query_->SQL();
        // Opening the same SQL again counts as a new set of rows.
        now.queryOpenings = query_->Openings();
    }
    return now;
}

bool DataSource::editing() const
{
    return dataset_.State() == db::DatasetState::Edit || dataset_.State() == db::DatasetState::Insert;
}

// Row numbers come from the last restart, so rows can be walked only in Browse and while the look
// still matches.
bool DataSource::walkable() { return dataset_.State() == db::DatasetState::Browse && look().sameRows(seen_); }

template <typename Work>
bool DataSource::attempt(Work &&work)
{
    try {
        work();
        return true;
    } catch (const std::exception &e) {
        report(QString::fromUtf8(e.what()));
        return false;
    }
}

void DataSource::report(const QString &message)
{
    // Queued, so the handler runs only after the engine call or slot that raised the message has
    // returned; without a handler the message goes to qWarning.
    QMetaObject::invokeMethod(
        this,
        [this, message] {
            if (report_)
                report_(message);
            else
                qWarning("%s", qUtf8Printable(message));
        },
        Qt::QueuedConnection);
}

void DataSource::syncSoon() { changes_.changed(); }

void DataSource::Sync()
{
    try {
        const Look now = look();
        const bool wasInserting = inserting();
        if (!now.sameRows(seen_)) {
            // A cursor keeps its row as it read it, and a write elsewhere may have changed it.
            const bool written = seen_.active && now.version != seen_.version;
            // A table in Edit or Insert keeps its buffer; only a browsing table is refreshed.
            if (table_ && written && now.state == db::DatasetState::Browse)
                table_->Refresh();
            restart(now);
        } else if ((now.state == db::DatasetState::Insert) != wasInserting) {
            seen_.state = now.state;
            pendingRowChanged();
        } else {
            const bool editDropped = seen_.state == db::DatasetState::Edit && now.state == db::DatasetState::Browse;
            seen_.state = now.state;
            // A move by code shows as a navigator identity other than bookmark_; an identity that
            // cannot be located gives -1, taken as row 0.
            if (now.state == db::DatasetState::Browse && current_ >= 0 && navigator_.identity() != bookmark_)
                moved(std::max(0, navigator_.locate(navigator_.identity())));
            // Views show the stored values of the row again, not what was typed into it.
            if (editDropped && current_ >= 0)
                emit rowEdited(current_);
        }
        // Cleared on success, so the same failure coming back later is reported again.
        lastSyncError_.clear();
        emit dataChanged();
    } catch (const std::exception &e) {
        // Every change brings another look: one report per failure, not one per look.
        const QString message = QString::fromUtf8(e.what());
        if (message != lastSyncError_)
            report(message);
        lastSyncError_ = message;
    }
}

void DataSource::restart(const Look &now, const RowIdentity *wanted, int fallbackRow)
{
    navigator_.restart();
    count_ = navigator_.count();
    // Seen only once counted: a look that failed is taken again at the next one.
    seen_ = now;
    if (!now.active) {
        current_ = -1;
    } else if (now.state == db::DatasetState::Insert) {
        // The pending row is numbered after the last record: 10 records put it at row 10.
        current_ = count_;
    } else if (count_ == 0) {
        current_ = -1;
    } else if (now.state == db::DatasetState::Browse) {
        // A wanted identity, or else the cursor's own, is looked up; when it is gone the cursor
        // goes to fallbackRow, and a negative position becomes row 0.
        int row = navigator_.locate(wanted ? *wanted : navigator_.identity());
        if (row < 0) {
            navigator_.moveTo(fallbackRow);
            row = std::max(0, navigator_.position());
        }
        current_ = row;
        bookmark_ = navigator_.identity();
    } else {
        // A row is being edited: the cursor must not move, so it keeps its row number.
        current_ = std::min(current_, count_ - 1);
    }
    emit rowsReset();
    emit currentRowChanged(current_);
}

// A new row became pending at the end, or was dropped with the rows unchanged: the
// cursor is back on the row it stood on before, as a rule.
void DataSource::pendingRowChanged()
{
    const bool pending = inserting();
    if (pending) {
        // Kept for when the pending row is dropped and the cursor is back on its bookmark.
        rowBeforeInsert_ = current_;
        current_ = count_;
    } else if (navigator_.identity() == bookmark_) {
        current_ = rowBeforeInsert_;
    } else {
        current_ = count_ == 0 ? -1 : std::max(0, navigator_.locate(navigator_.identity()));
        bookmark_ = navigator_.identity();
    }
    emit pendingRowShown(pending);
    emit currentRowChanged(current_);
}

void DataSource::moved(int row)
{
    current_ = row;
    bookmark_ = navigator_.identity();
    emit currentRowChanged(row);
}

bool DataSource::setCurrentRow(int row)
{
    if (row == current_)
        return true;
    if (editing()) {
        // A move away from a pending or edited row posts it first and reports the move as refused,
        // so the caller returns to the cursor's row.
        Post();
        return false;
    }
    if (row < 0 || row >= count_)
        return false;
    // A move or a write by code that is not looked at yet: the row numbers may be stale.
    if (!walkable() || navigator_.identity() != bookmark_) {
        syncSoon();
        return false;
    }
    // A move that throws or lands on another row than asked (fewer rows than counted) calls forget
    // and asks for a new look.
    if (!attempt([&] { navigator_.moveTo(row); }) || navigator_.position() != row) {
        navigator_.forget();
        syncSoon();
        return false;
    }
    moved(row);
    return true;
}

bool DataSource::standOn(int row)
{
    if (row != current_)
        return setCurrentRow(row);
    // A write needs the cursor truly on the row, so the current row is checked as well.
    if (walkable() && navigator_.identity() == bookmark_)
        return true;
    syncSoon();
    return false;
}

bool DataSource::readRows(int first, int count, const std::function<void(int row)> &visit)
{
    if (count <= 0)
        return true;
    if (!walkable()) {
        syncSoon();
        return false;
    }
    bool complete = false;
    const bool read = attempt([&] {
        navigator_.moveTo(first);
        if (navigator_.position() == first) {
            for (int row = first;;) {
                visit(row);
                // Stops after count rows or at the dataset's end; if moveTo lands elsewhere, no
                // row is visited.
                if (++row == first + count || !navigator_.next())
                    break;
            }
        }
        if (current_ >= 0)
            navigator_.moveTo(current_);
        complete = current_ < 0 || navigator_.position() == current_;
    });
    if (read && complete)
        return true;
    navigator_.forget();
    syncSoon();
    return false;
}

bool DataSource::setFieldText(int row, int field, const QString &text)
{
    if (!table_)
        return false;
    // The pending row is count_ while inserting, and the current row while editing; a write to any
    // other row first moves the cursor there.
    const bool pendingRow = inserting() ? row == count_ : editing() && row == current_;
    if (!pendingRow && !standOn(row))
        return false;
    // On a pending row, or with holdsEdits_, the text stays in the buffer to be posted later.
    if (pendingRow || holdsEdits_) {
        const bool taken = attempt([&] {
            table_->Edit();
            table_->Fields(field).setAsString(text);
        });
        // seen_.state follows the dataset, so Sync can later tell when this edit is dropped.
        seen_.state = dataset_.State();
        emit rowEdited(row);
        if (taken)
            emit fieldEdited();
        return taken;
    }
    const bool posted = attempt([&] {
        try {
            table_->Edit();
            table_->Fields(field).setAsString(text);
            table_->Post();
        } catch (...) {
            // A failed write cancels the edit before the exception reaches attempt, so the table
            // is back on its stored values.
            table_->Cancel();
            throw;
        }
    });
    if (posted && isKeyField(field)) {
        // The row may have moved in the order; the next look finds it.
        navigator_.forget();
        syncSoon();
    } else if (posted) {
        // Nothing but this row changed, and the rows keep their order and numbers.
        seen_.version = database_.dataVersion();
        bookmark_ = navigator_.identity();
    }
    // Emitted on failure too, so views show the stored values again.
    emit rowEdited(row);
    if (posted)
        emit fieldEdited();
    return posted;
}

bool DataSource::isKeyField(int field)
{
    const db::IndexDef *index = table_->indexDefs().Find(table_->IndexName());
    // With no definition for the current index every field counts as a key; names compare without
    // case.
    return !index || index->fields.contains(dataset_.fieldDef(field).name, Qt::CaseInsensitive);
}

bool DataSource::Append()
{
    if (!table_ || !seen_.active)
        return false;
    if (inserting())
        return true;
    if (editing() && !Post())
        return false;
    // Lets models read the last rows while the cursor can still be walked.
    emit aboutToAppend();
    if (!attempt([&] { table_->Append(); }))
        return false;
    // Synced at once, so the Insert state and the pending row are shown before Append returns.
    Sync();
    return true;
}

void DataSource::setRefusal(const QObject *control, const QString &message)
{
    // At most one refusal per control; an empty message only clears that control's refusal.
    std::erase_if(refusals_, [control](const auto &refusal) { return refusal.first == control; });
    if (!message.isEmpty())
        refusals_.emplace_back(control, message);
}

bool DataSource::UpdateRecord()
{
    // A refusal outlives its pending row until the control's next look.
    if (refusals_.empty() || !editing())
        return true;
    // Only the first refusal is reported, and the post is stopped.
    report(refusals_.front().second);
    return false;
}

bool DataSource::Post()
{
    if (!table_ || !editing())
        return true;
    if (!UpdateRecord())
        return false;
    if (!attempt([&] { table_->Post(); }))
        return false;
    // Posting ends the edit, and a later look picks up the new state.
    syncSoon();
    return true;
}

void DataSource::Cancel()
{
    if (!table_ || !editing())
        return;
    table_->Cancel();
    // Synced at once, so the pending row goes and the stored values show before Cancel returns.
    Sync();
}

bool DataSource::Delete(int row)
{
    if (!table_)
        return false;
    // Deleting the pending row only drops it.
    if (inserting() && row == count_) {
        Cancel();
        return true;
    }
    if (!standOn(row))
        return false;
    const bool deleted = attempt([&] { table_->Delete(); });
    // Synced even when the delete failed, so the views match the dataset.
    Sync();
    return deleted;
}

void DataSource::Refresh()
{
    if (editing() && !Post())
        return;
    const RowIdentity keep = bookmark_;
    // No current row (-1) falls back to row 0.
    const int row = std::max(0, current_);
    if (query_) {
        attempt([&] {
            query_->Close();
            query_->Open();
        });
    } else if (table_ && table_->Active()) {
        attempt([&] { table_->Refresh(); });
    }
    // A query's rows are new: its old current row is found again by its values.
    attempt([&] { restart(look(), query_ && !keep.empty() ? &keep : nullptr, row); });
}

} // namespace dataui
