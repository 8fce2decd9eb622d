// A table of 100,000 rows: the grid opens it and reaches its first, middle and last rows
// with a few cursor steps and seeks, never a walk through the table. SQLite counts the rows
// it hands out on the connection; each cursor step or seek is one of them.

#include "platform/dataui/DBGrid.h"
#include "platform/dataui/DataSource.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "tests/support/TempHome.h"

#include <QCoreApplication>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>

namespace {

constexpr int kRows = 100000;
// Far below the 50,000 steps a walk to the middle would take.
constexpr int kFewRows = 2000;

class RowCounter final {
public:
    explicit RowCounter(sqlite3 *db) : db_(db) { sqlite3_trace_v2(db_, SQLITE_TRACE_ROW, &RowCounter::onRow, this); }
    ~RowCounter() { sqlite3_trace_v2(db_, 0, nullptr, nullptr); }
    RowCounter(const RowCounter &) = delete;
    RowCounter &operator=(const RowCounter &) = delete;
    int rows() const { return rows_; }

private:
    static int onRow(unsigned, void *self, void *, void *)
    {
        ++static_cast<RowCounter *>(self)->rows_;
        return 0;
    }

    sqlite3 *db_;
    int rows_ = 0;
};

// No counts 1..100,000; Name "n000".."n999" by No % 1000, so each name has 100 rows.
class LargeTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        session = std::make_unique<db::Session>(dir.path());
        db::Table create(*session, "Big");
        create.fieldDefs().Add("No", db::FieldType::Integer, 0, true);
        create.fieldDefs().Add("Name", db::FieldType::String, 20);
        create.indexDefs().Add("", {"No"}, true);
        create.indexDefs().Add("Name", {"Name"});
        create.CreateTable();
        database().exec(QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM n WHERE x<%1) "
                                       "INSERT INTO \"Big\"(\"No\",\"Name\") SELECT x, printf('n%03d', x%1000) FROM n")
                            .arg(kRows));
    }

    db::Database &database() { return session->database("Photo"); }

    support::ScratchDir dir;
    std::unique_ptr<db::Session> session;
};

} // namespace

TEST_F(LargeTable, TheModelReachesAnyRowInFewCursorSteps)
{
    struct Case {
        const char *index;
        std::function<int(int)> noAt; // the No of a row of the order
        QVariant keyAtHalf;           // the key of row kRows / 2
    } cases[] = {
        {"", [](int row) { return row + 1; }, kRows / 2 + 1},
        // Ties keep their insertion order.
        {"Name",
         [](int row) {
             const int name = row / 100, tie = row % 100;
             return name == 0 ? 1000 * (tie + 1) : name + 1000 * tie;
         },
         "n500"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.index);
        db::Table big(*session, "Big");
        big.setIndexName(c.index);
        big.Open();
        RowCounter counter(database().handle());
        dataui::DataSource source(big, database());
        dataui::CursorTableModel model(source);
        model.setColumns({{"No"}, {"Name"}});
        ASSERT_EQ(model.rowCount(), kRows);

        for (int row : {0, kRows / 2, kRows - 1, kRows / 2 + 70, 1})
            EXPECT_EQ(model.data(model.index(row, 0)).toInt(), c.noAt(row)) << row;
        for (int row : {kRows - 1, kRows / 2 + 7, 3}) {
            ASSERT_TRUE(source.setCurrentRow(row));
            EXPECT_EQ(big.FieldByName("No").AsInteger(), c.noAt(row)) << row;
        }

        // Code moves the cursor: the source tells its row number without walking to it.
        ASSERT_TRUE(big.FindKey({c.keyAtHalf}));
        big.MoveBy(3);
        source.Sync();
        EXPECT_EQ(source.currentRow(), kRows / 2 + 3);
        big.Last();
        source.Sync();
        EXPECT_EQ(source.currentRow(), kRows - 1);

        EXPECT_LT(counter.rows(), kFewRows);
    }
}

TEST_F(LargeTable, TheGridScrollsToTheEndInFewCursorSteps)
{
    db::Table big(*session, "Big");
    big.Open();
    RowCounter counter(database().handle());
    dataui::DataSource source(big, database());
    dataui::DBGrid grid(source);
    grid.setColumns({{"No", "", 80}, {"Name", "", 80}});
    grid.setRowSelect(true);
    grid.resize(240, 400);
    grid.show();
    grid.grab();

    grid.scrollToBottom();
    grid.grab();
    EXPECT_EQ(grid.rowAt(grid.viewport()->height() - 1), kRows - 1);
    grid.selectRow(kRows - 1);
    EXPECT_EQ(big.FieldByName("No").AsInteger(), kRows);
    EXPECT_EQ(grid.gridModel().data(grid.gridModel().index(kRows - 1, 1)).toString(), "n000");
    QCoreApplication::processEvents();

    EXPECT_LT(counter.rows(), kFewRows);
}
