// The grid over a table or query cursor: columns, order, the current row both ways, writes
// seen after a refresh, edits, additions and deletions through the cursor.

#include "tests/platform/dataui/GridFixture.h"

#include "platform/dataui/DBGrid.h"
#include "platform/dataui/DataSource.h"
#include "platform/db/Query.h"
#include "tests/support/EventWait.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QThread>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using dataui::CursorTableModel;
using dataui::DataSource;
using dataui::DBGrid;
using dataui::GridColumn;

namespace {

// Each entry is a field name, a title and a width; where the title is empty the header shows the
// name as written here, so the column on the table's URL field is headed "url".
const std::vector<GridColumn> kColumns = {{"No", "", 29}, {"Name", "名前", 87}, {"url", "", 409}};

// sendEvent delivers the press at once, so the grid has handled the key before this returns; no
// key release is sent.
void press(QWidget &widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(&widget, &event);
}

// Records the timer events that reach the owners or their children while it exists; the rest
// of the program (the pixmap cache's flush, style animations) runs timers of its own.
class OwnedTimerEvents final : public QObject {
public:
    // The filter goes on the application object, so it sees events sent to every object in the
    // program; deleting the recorder removes the filter with it.
    explicit OwnedTimerEvents(std::initializer_list<const QObject *> owners)
        : owners_(owners)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    // The class of each receiver, one per event.
    const std::vector<std::string> &receivers() const { return receivers_; }

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        // Only timer events whose receiver is an owner or lies below one are kept; returning false
        // lets every event go on to its receiver unchanged.
        if (event->type() == QEvent::Timer && owned(receiver))
            receivers_.emplace_back(receiver->metaObject()->className());
        return false;
    }

private:
    bool owned(const QObject *object) const
    {
        // Climbing the parent chain makes any descendant of an owner count as owned, not just the
        // owners themselves.
        for (; object; object = object->parent())
            if (std::ranges::find(owners_, object) != owners_.end())
                return true;
        return false;
    }

    std::vector<const QObject *> owners_;
    std::vector<std::string> receivers_;
};

// Runs the event loop for a while without a timer of its own.
void spinFor(int ms)
{
    // Polling with processEvents and a short sleep, instead of a QTimer or a nested loop, means
    // the wait adds no timer of its own, and the sleep keeps the loop from spinning hard.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QCoreApplication::processEvents();
        QThread::msleep(2);
    }
}

// Runs the event loop until the owners' own timers have been quiet for a while, as they are
// once the work of the last change is done; false when they never were within 5 s.
bool settle(std::initializer_list<const QObject *> owners)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 5000) {
        // A fresh recorder for each 30 ms window: owners that keep timers busy for about 100 ms
        // fail three or four windows, and the first window after that returns true.
        const OwnedTimerEvents timers(owners);
        spinFor(30);
        if (timers.receivers().empty())
            return true;
    }
    // Reached only when no 30 ms window was quiet before 5000 ms had passed.
    return false;
}

// A grid on the columns No and Name of a query run with its parameter :low.
struct QueryGrid {
    // The members are built in their declared order (query, then source on it, then grid on the
    // source) and destroyed in reverse. The query is opened before Sync so that the source starts
    // on an open cursor.
    QueryGrid(db::Session &session, db::Database &database, const char *sql, int low)
        : query(session), source(query, database), grid(source)
    {
        query.setSQL(sql);
        query.setParam("low", low);
        query.Open();
        source.Sync();
        grid.setColumns({{"No"}, {"Name"}});
    }
    db::Query query;
    DataSource source;
    DBGrid grid;
};

} // namespace

TEST_F(GridTest, ColumnsHaveTheirTitlesWidthsAndAlignment)
{
    DataSource source(*table, database());
    DBGrid grid(source);
    std::vector<GridColumn> columns = kColumns;
    columns.push_back({"Missing", "", 50});
    grid.setColumns(columns);
    // The model belongs to the grid, so it lives exactly as long as grid.
    const CursorTableModel &model = grid.gridModel();

    // rightAligned only checks that the model gives some alignment at all; of these columns only
    // the integer No does. firstRow is row 0 of the primary order, No 5 with a blank name and URL
    // u5.
    struct Case {
        int column;
        QString title;
        int width;
        bool rightAligned;
        QString firstRow;
    } cases[] = {
        {0, "No", 29, true, "5"},
        {1, "名前", 87, false, ""},
        {2, "url", 409, false, "u5"},
        {3, "Missing", 50, false, ""},
    };
    // The second pass repeats every check after Refresh has reset the rows.
    for (int pass = 0; pass < 2; ++pass) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.column);
            EXPECT_EQ(model.headerData(c.column, Qt::Horizontal).toString(), c.title);
            EXPECT_EQ(grid.columnWidth(c.column), c.width);
            EXPECT_EQ(model.data(model.index(0, c.column), Qt::TextAlignmentRole).isValid(), c.rightAligned);
            EXPECT_EQ(model.data(model.index(0, c.column)).toString(), c.firstRow);
        }
        // The grid's widths outlive a reset of its rows.
        source.Refresh();
    }
    // Four columns, including "Missing", which has no field behind it and shows empty text; six
    // rows, as the fixture adds.
    EXPECT_EQ(model.columnCount(), 4);
    EXPECT_EQ(model.rowCount(), 6);
}

TEST_F(GridTest, RowsFollowTheIndexAndTheCurrentRowKeepsItsRecord)
{
    DataSource source(*table, database());
    CursorTableModel model(source);
    model.setColumns(kColumns);
    int resets = 0;
    QObject::connect(&model, &CursorTableModel::modelReset, [&] { ++resets; });
    // The cursor is placed on No 40 before the loop; Sync makes the source take up the move now
    // rather than later.
    ASSERT_TRUE(table->FindKey({40}));
    source.Sync();

    struct Case {
        const char *index;
        QStringList rows;
    } cases[] = {
        {"Name", {"20", "5", "50", "10", "40", "30"}},
        {"KeyURL", {"10", "20", "30", "40", "5", "50"}},
        {"", {"5", "10", "20", "30", "40", "50"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.index);
        // Each change of index gives exactly one model reset. Record 40 stays current while its
        // row moves from 4 to 3 and back to 4.
        const int before = resets;
        table->setIndexName(c.index);
        source.Sync();
        EXPECT_EQ(resets, before + 1);
        expectRowsAndCurrent(model, c.rows, 40);
    }
}

TEST_F(GridTest, ChoosingARowInTheGridMovesTheCursor)
{
    DataSource source(*table, database());
    DBGrid grid(source);
    grid.setColumns(kColumns);
    grid.setRowSelect(true);
    std::vector<int> announced;
    QObject::connect(&source, &DataSource::currentRowChanged, [&](int row) { announced.push_back(row); });
    table->setIndexName("Name");
    source.Sync();
    const QStringList order = {"20", "5", "50", "10", "40", "30"};

    // Rows are picked out of order, each through column 1. In the Name order row 3 is No 10, and
    // the source announces the chosen row.
    for (int row : {3, 0, 5, 4}) {
        SCOPED_TRACE(row);
        grid.setCurrentIndex(grid.gridModel().index(row, 1));
        EXPECT_EQ(QString::number(currentNo()), order[row]);
        EXPECT_EQ(announced.back(), row);
        // Reading every row for the view leaves the cursor on the chosen one.
        EXPECT_EQ(shown(grid.gridModel()), order);
        EXPECT_EQ(QString::number(currentNo()), order[row]);
    }
    // After the last choice only row 4 is selected, and the selected cell lies in the Name column.
    EXPECT_EQ(grid.selectedField(), "Name");
    EXPECT_EQ(grid.selectedRows(), std::vector<int>{4});
}

TEST_F(GridTest, TheGridFollowsTheCursorWhenCodeMovesIt)
{
    DataSource source(*table, database());
    DBGrid grid(source);
    grid.setColumns(kColumns);
    std::vector<int> announced;
    QObject::connect(&source, &DataSource::currentRowChanged, [&](int row) { announced.push_back(row); });

    // The source notices on its own, a moment later.
    ASSERT_TRUE(table->FindKey({40}));
    // No Sync is called here, so the wait lasts until the source has noticed the move by itself.
    // It announces that move exactly once.
    ASSERT_TRUE(support::waitFor([&] { return grid.currentIndex().row() == 4; }));
    EXPECT_EQ(announced, std::vector<int>{4});

    struct Case {
        const char *move;
        std::function<void()> code;
        int row;
    } cases[] = {
        {"Next", [&] { table->Next(); }, 5},
        {"First", [&] { table->First(); }, 0},
        {"MoveBy", [&] { table->MoveBy(2); }, 2},
        {"FindKey", [&] { table->FindKey({10}); }, 1},
        {"Last", [&] { table->Last(); }, 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.move);
        c.code();
        // Sync makes the source take up the move before the checks; only the last announcement is
        // compared, not how many there were.
        source.Sync();
        EXPECT_EQ(grid.currentIndex().row(), c.row);
        EXPECT_EQ(source.currentRow(), c.row);
        EXPECT_EQ(announced.back(), c.row);
    }
}

TEST_F(GridTest, AnotherCursorsPostedRowsShowOnceSeen)
{
    DataSource source(*table, database());
    CursorTableModel model(source);
    model.setColumns(kColumns);
    // The cursor stands on No 30, row 3 of the primary order.
    ASSERT_TRUE(table->FindKey({30}));
    source.Sync();
    EXPECT_EQ(shown(model), QStringList({"5", "10", "20", "30", "40", "50"}));

    // A second cursor on the same table: its writes reach the grid only through the source
    // noticing them.
    db::Table writer(*session, "Items");
    writer.Open();
    addItem(writer, 25, "d");
    // The write raises the file's data version: the source's next look shows the row.
    ASSERT_TRUE(support::waitFor([&] { return model.rowCount() == 7; }));
    EXPECT_EQ(shown(model), QStringList({"5", "10", "20", "25", "30", "40", "50"}));
    EXPECT_EQ(source.currentRow(), 4);

    // Deleting 10 and renaming 40 are made visible by an explicit Refresh. Record 30 goes back to
    // row 3, and row 4 is No 40 with its new name.
    ASSERT_TRUE(writer.FindKey({10}));
    writer.Delete();
    ASSERT_TRUE(writer.FindKey({40}));
    writer.Edit();
    writer.FieldByName("Name").setAsString("changed");
    writer.Post();
    source.Refresh();
    EXPECT_EQ(shown(model), QStringList({"5", "20", "25", "30", "40", "50"}));
    EXPECT_EQ(model.data(model.index(4, 1)).toString(), "changed");
    EXPECT_EQ(source.currentRow(), 3);
    EXPECT_EQ(currentNo(), 30);
}

TEST_F(GridTest, WritesThroughAnyCursorReachTheGridInOneTurn)
{
    DataSource source(*table, database());
    CursorTableModel model(source);
    model.setColumns(kColumns);
    ASSERT_TRUE(table->FindKey({30}));
    // A single pass of the event loop stands in for Sync here: the source takes up the move to No
    // 30 on its own.
    QCoreApplication::processEvents();
    ASSERT_EQ(source.currentRow(), 3);
    int resets = 0;
    // Resets are counted only from here on, so the cursor move above is not among them.
    QObject::connect(&model, &CursorTableModel::modelReset, [&] { ++resets; });
    db::Table writer(*session, "Items");
    writer.Open();

    struct Case {
        const char *write;
        std::function<void()> run;
        QStringList numbers;
        QStringList names;
    } cases[] = {
        {"rows posted by another cursor",
         [&] {
             for (int no : {21, 22, 23})
                 addItem(writer, no, "d");
         },
         {"5", "10", "20", "21", "22", "23", "30", "40", "50"},
         {"", "b", "", "d", "d", "d", "c", "b", "a"}},
        {"a query's statement",
         [&] {
             db::Query update(*session);
             update.setSQL("UPDATE Items SET Name = 'q' WHERE No > 20 AND No < 30");
             update.ExecSQL();
         },
         {"5", "10", "20", "21", "22", "23", "30", "40", "50"},
         {"", "b", "", "q", "q", "q", "c", "b", "a"}},
        {"a row deleted by another cursor",
         [&] {
             // An ASSERT inside the lambda leaves only the lambda, not the test.
             ASSERT_TRUE(writer.FindKey({10}));
             writer.Delete();
         },
         {"5", "20", "21", "22", "23", "30", "40", "50"},
         {"", "", "q", "q", "q", "c", "b", "a"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.write);
        const int before = resets;
        c.run();
        // One pass of the event loop is enough, and the three posts of the first case still cause
        // only a single reset.
        QCoreApplication::processEvents();
        EXPECT_EQ(resets, before + 1);
        expectRowsAndCurrent(model, c.numbers, 30);
        EXPECT_EQ(shown(model, 1), c.names);
    }
}

TEST_F(GridTest, AnIdleGridRunsNoTimer)
{
    DataSource source(*table, database());
    DBGrid grid(source);
    grid.setColumns(kColumns);
    // Showing the grid and grabbing it forces layout and painting, which start whatever timers the
    // grid needs for that.
    grid.resize(400, 300);
    grid.show();
    grid.grab();
    grid.setCurrentIndex(grid.gridModel().index(2, 1));
    // Waits until the grid's and the source's own timers have gone quiet. The 150 ms watch that
    // follows must then see none of them fire.
    ASSERT_TRUE(settle({&grid, &source}));

    const OwnedTimerEvents timers{&grid, &source};
    spinFor(150);
    EXPECT_EQ(timers.receivers(), std::vector<std::string>());
    EXPECT_EQ(currentNo(), 20);
}

TEST_F(GridTest, AnEditInTheGridIsPosted)
{
    DataSource source(*table, database());
    CursorTableModel model(source);
    model.setColumns(kColumns);
    // Names in the primary order: No 5 blank, 10 b, 20 blank, 30 c, 40 b, 50 a.
    ASSERT_EQ(shown(model, 1), QStringList({"", "b", "", "c", "b", "a"}));
    int resets = 0;
    QObject::connect(&model, &CursorTableModel::modelReset, [&] { ++resets; });

    // A field outside the order: only its row is shown anew.
    EXPECT_TRUE(model.setData(model.index(2, 1), "zz"));
    source.Sync();
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(model.data(model.index(2, 1)).toString(), "zz");
    // Back in Browse means the edit was posted. The separate reader below confirms the value was
    // stored.
    EXPECT_EQ(table->State(), db::DatasetState::Browse);
    EXPECT_EQ(currentNo(), 20);
    db::Table reader(*session, "Items");
    reader.Open();
    ASSERT_TRUE(reader.FindKey({20}));
    EXPECT_EQ(reader.FieldByName("Name").AsString(), "zz");

    // A new key moves the row in the order; the current row goes with it.
    EXPECT_TRUE(model.setData(model.index(2, 0), "45"));
    source.Sync();
    EXPECT_EQ(shown(model), QStringList({"5", "10", "30", "40", "45", "50"}));
    EXPECT_EQ(source.currentRow(), 4);
    EXPECT_EQ(currentNo(), 45);
}

TEST_F(GridTest, ARefusedEditIsReportedAndCancelled)
{
    DataSource source(*table, database());
    collectReports(source);
    CursorTableModel model(source);
    model.setColumns(kColumns);

    struct Case {
        const char *why;
        int column;
        QString text;
    } cases[] = {
        {"unique index KeyURL", 2, "u20"},
        {"primary key", 0, "20"},
        {"not a number", 0, "abc"},
        {"blank required field", 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        const QString before = model.data(model.index(1, c.column)).toString();
        EXPECT_FALSE(model.setData(model.index(1, c.column), c.text));
        // The report may arrive after setData returns, so the test waits for exactly one. Clearing
        // the list leaves the next case counting from zero.
        EXPECT_TRUE(support::waitFor([&] { return reports.size() == 1; }));
        EXPECT_FALSE(reports.value(0).isEmpty());
        reports.clear();
        EXPECT_EQ(table->State(), db::DatasetState::Browse);
        EXPECT_EQ(currentNo(), 10);
        EXPECT_EQ(model.data(model.index(1, c.column)).toString(), before);
    }
    // After Sync, every URL is still the one the fixture gave it, so no refused value was stored.
    source.Sync();
    EXPECT_EQ(shown(model, 2), QStringList({"u5", "u10", "u20", "u30", "u40", "u50"}));
}

TEST_F(GridTest, AQueryGridIsReadOnlyAndKeepsItsRowWhenRunAgain)
{
    QueryGrid on(*session, database(), "SELECT No, Name FROM Items WHERE No > :low ORDER BY No", 20);
    auto &[query, source, grid] = on;
    CursorTableModel &model = grid.gridModel();
    EXPECT_EQ(shown(model), QStringList({"30", "40", "50"}));
    // A query's cells carry no editable flag, and a direct setData is refused as well.
    EXPECT_FALSE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.setData(model.index(0, 1), "x"));

    grid.setCurrentIndex(model.index(1, 0));
    EXPECT_EQ(query.FieldByName("No").AsInteger(), 40);

    struct Case {
        int low;
        QStringList rows;
        int current;
    } cases[] = {
        {5, {"10", "20", "30", "40", "50"}, 3}, // the same row, further down
        {45, {"50"}, 0},                         // gone: the nearest row that is left
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.low);
        query.setParam("low", c.low);
        source.Refresh();
        EXPECT_EQ(shown(model), c.rows);
        EXPECT_EQ(grid.currentIndex().row(), c.current);
        // The query cursor itself stands on the row the grid shows as current.
        EXPECT_EQ(query.FieldByName("No").AsString(), c.rows[c.current]);
    }
}

// A query run again by code is seen from its notifications, however many rows it gives.
TEST_F(GridTest, AQueryRunAgainShowsItsNewRowsEvenOfTheSameCount)
{
    QueryGrid on(*session, database(), "SELECT No, Name FROM Items WHERE No > :low ORDER BY No LIMIT 2", 5);
    auto &[query, source, grid] = on;
    CursorTableModel &model = grid.gridModel();
    ASSERT_EQ(shown(model), QStringList({"10", "20"}));

    struct Case {
        int low;
        QStringList rows;
    } cases[] = {
        {20, {"30", "40"}}, // other rows, as many
        {20, {"30", "40"}}, // the same rows again
        {40, {"50"}},       // fewer
        {0, {"5", "10"}},   // more
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.low);
        // Each case starts with row 0 chosen. The query is then closed and reopened by code, with
        // no call on the source.
        grid.setCurrentIndex(model.index(0, 0));
        query.Close();
        query.setParam("low", c.low);
        query.Open();
        // One pass of the event loop is enough for the grid to show the new result.
        QCoreApplication::processEvents();
        EXPECT_EQ(shown(model), c.rows);
        EXPECT_EQ(grid.currentIndex().row(), 0);
        // A row chosen in the grid puts the cursor on the row it shows.
        const QModelIndex last = model.index(model.rowCount() - 1, 0);
        grid.setCurrentIndex(last);
        EXPECT_EQ(query.FieldByName("No").AsString(), last.data().toString());
    }
}

TEST_F(GridTest, RowsAreAddedAndDeletedInTheGrid)
{
    DataSource source(*table, database());
    collectReports(source);
    DBGrid grid(source);
    grid.setColumns(kColumns);
    CursorTableModel &model = grid.gridModel();
    // The new row is pending at the end, below the stored rows.
    const auto typeRow = [&](const QString &no, const QString &url, const QString &lastNo) {
        press(grid, Qt::Key_Insert);
        ASSERT_TRUE(source.inserting());
        const int row = source.recordCount();
        ASSERT_EQ(model.rowCount(), row + 1);
        ASSERT_EQ(grid.currentIndex().row(), row);
        EXPECT_TRUE(model.setData(model.index(row, 0), no));
        EXPECT_TRUE(model.setData(model.index(row, 1), "new"));
        EXPECT_TRUE(model.setData(model.index(row, 2), url));
        EXPECT_EQ(model.data(model.index(row, 1)).toString(), "new");
        EXPECT_EQ(model.data(model.index(row - 1, 0)).toString(), lastNo);
    };

    // Leaving the new row posts it; the cursor stays on it.
    typeRow("60", "u60", "50");
    grid.setCurrentIndex(model.index(0, 0));
    // Leaving the row starts the post, which completes later, hence the wait. The grid then stays
    // on the new row, row 6, instead of the row 0 it was sent to.
    ASSERT_TRUE(support::waitFor([&] { return !source.inserting(); }));
    EXPECT_EQ(shown(model), QStringList({"5", "10", "20", "30", "40", "50", "60"}));
    EXPECT_EQ(currentNo(), 60);
    EXPECT_EQ(grid.currentIndex().row(), 6);

    // A new row the engine refuses stays pending until Escape drops it.
    typeRow("5", "u99", "60");
    grid.setCurrentIndex(model.index(0, 0));
    ASSERT_TRUE(support::waitFor([&] { return reports.size() == 1; }));
    EXPECT_TRUE(source.inserting());
    EXPECT_EQ(grid.currentIndex().row(), 7);
    // Escape drops the pending row. The count returns to 7, and the cursor goes back to No 60 at
    // row 6.
    press(grid, Qt::Key_Escape);
    EXPECT_FALSE(source.inserting());
    EXPECT_EQ(model.rowCount(), 7);
    EXPECT_EQ(currentNo(), 60);
    EXPECT_EQ(grid.currentIndex().row(), 6);

    // Ctrl+Delete deletes the current row once confirmed.
    bool confirm = false;
    // The confirmation callback decides each delete. The first Ctrl+Delete, while it returns
    // false, leaves all seven rows.
    grid.setDeleteConfirmation([&] { return confirm; });
    grid.setCurrentIndex(model.index(2, 0));
    press(grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(model.rowCount(), 7);
    confirm = true;
    press(grid, Qt::Key_Delete, Qt::ControlModifier);
    // Row 2 (No 20) goes, and No 30 moves up into row 2 and becomes current.
    EXPECT_EQ(shown(model), QStringList({"5", "10", "30", "40", "50", "60"}));
    EXPECT_EQ(currentNo(), 30);
    EXPECT_EQ(grid.currentIndex().row(), 2);

    // A read-only grid takes none of these keys.
    grid.setReadOnly(true);
    press(grid, Qt::Key_Insert);
    press(grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_FALSE(source.inserting());
    EXPECT_EQ(model.rowCount(), 6);
    EXPECT_FALSE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
}
