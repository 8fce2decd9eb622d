#pragma once
// platform/dataui: the data-aware controls over platform/db cursors; it uses platform/db,
// platform/picture, platform/ui and Qt Widgets only.
//
// A DataSource binds one dataset (a db::Table or a db::Query) to its views. The views' current
// row is the cursor's row: a view that selects a row moves the cursor there, and when code
// moves the cursor, writes to the file through any cursor (its data version rises) or reopens
// the dataset, the source hears of it from the dataset's and the database's change
// notifications, looks once in the next turn of the event loop (or at once with Sync()) and
// tells its views. Reading rows for a view walks the cursor and leaves it on its current row
// again. The dataset outlives its source, and the source its views.

#include "platform/dataui/CursorNavigator.h"

#include "platform/db/ChangeListener.h"
#include "platform/db/Database.h"
#include "platform/db/Dataset.h"

#include <QObject>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

namespace db {
class Query;
class Table;
} // namespace db

namespace dataui {

// Where the engine's errors go (the program's error box).
using ErrorReport = std::function<void(const QString &message)>;

class DataSource final : public QObject {
    Q_OBJECT
public:
    // `database` is the file the dataset is on: its data version tells of writes.
    DataSource(db::Dataset &dataset, db::Database &database, QObject *parent = nullptr);

    db::Dataset &DataSet() const { return dataset_; }
    db::Table *table() const { return table_; } // null on a query

    // Errors are reported after the event that met them, never from inside a paint.
    void setErrorReport(ErrorReport report) { report_ = std::move(report); }
    // Hands a message of the source's views to its error report, after the current event.
    void report(const QString &message);

    // As of the last look.
    int recordCount() const { return count_; }
    // The cursor's row, -1 when there is none; recordCount() while a new row is pending.
    int currentRow() const { return current_; }
    bool inserting() const { return seen_.state == db::DatasetState::Insert; }
    // The dataset holds a pending row (edited or new) now.
    bool editing() const;

    // Moves the cursor to a row. A pending row is posted instead, and the cursor stays on it.
    bool setCurrentRow(int row);
    // Calls visit with the cursor on each row of first .. first+count-1, then puts the cursor
    // back on its current row. False when the cursor cannot be walked now (a row is being
    // edited, or the data changed since the last look).
    bool readRows(int first, int count, const std::function<void(int row)> &visit);

    // Editing a table (errors reported, false when refused). A field of a stored row is
    // edited and posted at once, a refused post cancelled, unless the source holds edits; the
    // pending row (new, or edited and held) takes field values until it is posted (by Post, or
    // by moving off it) or cancelled.
    bool setFieldText(int row, int field, const QString &text);
    // A control put a value the user gave it into a field: tells fieldEdited.
    void noteUserEdit() { emit fieldEdited(); }
    // Whether an edit of a stored row stays pending until posted or cancelled, so that a
    // cancel can still take back what was typed.
    void setHoldsEdits(bool holds) { holdsEdits_ = holds; }
    bool Append();
    // Refused while a control holds a refused value (see UpdateRecord).
    bool Post();
    void Cancel();
    bool Delete(int row);

    // A value the user gave a control and its field refused: while a control holds one, the
    // pending row is neither posted nor left through the source or its navigator. An empty
    // message takes the control's refusal back.
    void setRefusal(const QObject *control, const QString &message);
    // False, with the first refusal reported, while a control holds one for the pending row.
    bool UpdateRecord();

    // Reads the dataset anew (a table refreshes, a query runs again) and keeps the current row.
    void Refresh();
    // Looks at the dataset now.
    void Sync();

signals:
    void currentRowChanged(int row);
    // The rows, their number or their order changed: views read them again.
    void rowsReset();
    // A new row is about to be pending: views read the last rows while they can.
    void aboutToAppend();
    // The pending new row at the end appeared or was dropped; the other rows stand.
    void pendingRowShown(bool shown);
    // An edit of a row was posted, refused or dropped; the cursor stands on the row.
    void rowEdited(int row);
    // The dataset was looked at: the current row's values or its edit state may differ from
    // the last look, so controls on its fields read them again.
    void dataChanged();
    // The user gave a field of the dataset a value, through a control or a cell.
    void fieldEdited();

private:
    struct Look {
        bool active = false;
        db::DatasetState state = db::DatasetState::Inactive;
        quint64 version = 0;
        QString order; // the table and its index, or the query's text
        int fieldCount = 0;
        quint64 queryOpenings = 0; // a query opened again has new rows, even of the same count
        bool sameRows(const Look &other) const;
    };

    Look look();
    bool walkable();
    // The cursor stands on the row the views call `row`, moved there when it is not; false
    // when the row numbers are not to be trusted until the next look.
    bool standOn(int row);
    // Whether a field orders the table's rows (the active index names it).
    bool isKeyField(int field);
    void restart(const Look &now, const RowIdentity *wanted = nullptr, int fallbackRow = 0);
    void pendingRowChanged();
    void moved(int row);
    void syncSoon();
    template <typename Work>
    bool attempt(Work &&work);

    db::Dataset &dataset_;
    db::Database &database_;
    db::Table *table_;
    db::Query *query_;
    CursorNavigator navigator_;
    Look seen_;
    int count_ = 0;
    int current_ = -1;
    int rowBeforeInsert_ = -1;
    RowIdentity bookmark_; // the values of the current row when the source last saw it
    bool holdsEdits_ = false;
    ErrorReport report_;
    QString lastSyncError_;
    std::vector<std::pair<const QObject *, QString>> refusals_;
    db::ChangeListener changes_;
};

} // namespace dataui
