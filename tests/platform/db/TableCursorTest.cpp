// Cursor semantics of db::Table: order, ends, edit states, seeks, ranges.

#include "tests/platform/db/DbFixture.h"

#include "platform/db/DatabaseError.h"

using db::DatasetState;
using db::Table;

// Fixture for every test here: SetUp builds the items table, opens `table` on it and adds six rows
// whose keys 5 to 50 arrive out of order. Because of that, the primary-key order, the Name order
// and the insertion order all differ.
class TableCursor : public DbTest {
protected:
    // The base set-up runs before anything touches `session`. makeItems has to come before the
    // Table constructor and Open, since both name the items table.
    void SetUp() override
    {
        DbTest::SetUp();
        makeItems();
        table = std::make_unique<Table>(*session, "items");
        table->Open();
        // Inserted out of key order; two blank names and a tie on "b".
        addItem(*table, 30, "c");
        addItem(*table, 10, "b");
        // QVariant() leaves Name blank for this row, and the same holds for key 5 below.
        addItem(*table, 20, QVariant());
        addItem(*table, 50, "a");
        addItem(*table, 40, "b");
        addItem(*table, 5, QVariant());
    }

    // Collects No from the last row back to the first, as text. The test expecting all six rows
    // relies on Bof staying false when Prior lands on the first row. Bof is only set by the Prior
    // that cannot move any further, so the first row is still read before the loop stops.
    QStringList numbersBackward()
    {
        QStringList seen;
        for (table->Last(); !table->Bof(); table->Prior())
            seen << table->FieldByName("No").AsString();
        return seen;
    }

    // The cursor under test. It is rebuilt for each test, so the deletes and ranges of one test do
    // not reach the next.
    std::unique_ptr<Table> table;
};

TEST_F(TableCursor, WalksInIndexOrderBothWays)
{
    // Worked order for "Name": 20 and 5 are blank, and 20 was added first. Then comes 50 ("a"),
    // then 10 and 40 ("b", added in that order), then 30 ("c"). For KeyURL, 5 lands after 40, as a
    // text comparison of the URL values would place it.
    struct Case {
        const char *index;
        QStringList forward;
    } cases[] = {
        {"", {"5", "10", "20", "30", "40", "50"}},
        // Blank names sort first; ties keep insertion order.
        {"Name", {"20", "5", "50", "10", "40", "30"}},
        {"KeyURL", {"10", "20", "30", "40", "5", "50"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.index);
        // The index changes on the open cursor with no reopen between cases. The empty name
        // selects the index on No.
        table->setIndexName(c.index);
        // Every case checks that the backward walk is exactly the forward walk reversed, so a tie
        // is never broken differently in the two directions.
        EXPECT_EQ(walk(*table, "No"), c.forward);
        QStringList backward = c.forward;
        std::reverse(backward.begin(), backward.end());
        EXPECT_EQ(numbersBackward(), backward);
    }
}

TEST_F(TableCursor, EndsSetFlagsAndStayOnTheEdgeRow)
{
    // First already sets Bof while standing on row 5, and Last sets Eof while standing on 50. The
    // flags mark the edge row itself, not a position past it. Moving beyond an edge changes
    // nothing.
    table->First();
    EXPECT_TRUE(table->Bof());
    EXPECT_FALSE(table->Eof());
    table->Prior();
    EXPECT_TRUE(table->Bof());
    EXPECT_EQ(table->FieldByName("No").AsInteger(), 5);

    table->Last();
    EXPECT_TRUE(table->Eof());
    EXPECT_EQ(table->FieldByName("No").AsInteger(), 50);
    table->Next();
    EXPECT_TRUE(table->Eof());
    EXPECT_EQ(table->FieldByName("No").AsInteger(), 50);

    table->First();
    // MoveBy returns the steps actually taken. From 5, three steps pass 10 and 20 and land on 30.
    // Asking for -10 from 30 can only go three rows back, to 5, so it returns -3 and sets Bof.
    EXPECT_EQ(table->MoveBy(3), 3);
    EXPECT_EQ(table->FieldByName("No").AsInteger(), 30);
    EXPECT_EQ(table->MoveBy(-10), -3);
    EXPECT_TRUE(table->Bof());
    EXPECT_EQ(table->RecordCount(), 6);

    // After EmptyTable, First sets both flags. Reading a field of the missing row gives "" and 0
    // rather than throwing.
    table->EmptyTable();
    table->First();
    EXPECT_TRUE(table->Bof());
    EXPECT_TRUE(table->Eof());
    EXPECT_EQ(table->FieldByName("No").AsString(), "");
    EXPECT_EQ(table->FieldByName("No").AsInteger(), 0);
}

// The cases run one after another on the same rows. Deleting 20 lands on 30. Deleting 50, the last
// row, falls back to 40 and sets Eof. Deleting 5 lands on 10, which leaves 10, 30 and 40.
TEST_F(TableCursor, DeleteStandsOnTheFollowingRow)
{
    struct Case {
        int deleted;
        int current; // 0: the table is empty
        bool eof;
    } cases[] = {{20, 30, false}, {50, 40, true}, {5, 10, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.deleted);
        // ASSERT stops at a missing key, so Delete never removes whatever row the cursor was left
        // on.
        ASSERT_TRUE(table->FindKey({c.deleted}));
        table->Delete();
        EXPECT_EQ(table->FieldByName("No").AsInteger(), c.current);
        EXPECT_EQ(table->Eof(), c.eof);
    }
    EXPECT_EQ(walk(*table, "No"), QStringList({"10", "30", "40"}));
    // First before every Delete keeps removing the front row until IsEmpty holds. Once the table
    // is empty, both flags are expected true.
    while (!table->IsEmpty()) {
        table->First();
        table->Delete();
    }
    EXPECT_TRUE(table->Eof());
    EXPECT_TRUE(table->Bof());
}

TEST_F(TableCursor, MovingWhileEditingPostsAndCancelRestores)
{
    // The edit of 10 is posted by Next. FindKey then brings the cursor back to check it.
    ASSERT_TRUE(table->FindKey({10}));
    table->Edit();
    table->FieldByName("Name").setAsString("z");
    table->Next(); // posts the edit first
    EXPECT_EQ(table->State(), DatasetState::Browse);
    ASSERT_TRUE(table->FindKey({10}));
    // The lowercase "name" expects FieldByName to match field names regardless of case.
    EXPECT_EQ(table->FieldByName("name").AsString(), "z");

    table->Edit();
    table->FieldByName("Name").setAsString("lost");
    // Cancel drops the unposted "lost" and shows the value that was posted, "z".
    table->Cancel();
    EXPECT_EQ(table->FieldByName("Name").AsString(), "z");

    // Cancelling an insert returns the cursor to the row it was on before (10) and adds no row 99.
    table->Insert();
    table->FieldByName("No").setAsInteger(99);
    table->Cancel();
    EXPECT_EQ(table->FieldByName("No").AsInteger(), 10);
    EXPECT_FALSE(table->FindKey({99}));

    table->Insert(); // untouched: dropped by a move
    table->First();
    EXPECT_EQ(table->RecordCount(), 6);

    // Edit on an empty table becomes an insert.
    table->EmptyTable();
    table->Edit();
    EXPECT_EQ(table->State(), DatasetState::Insert);
}

// A failed Post keeps the Insert or Edit state, so the caller can still change the fields or
// Cancel. The row count and order must stay as they were.
TEST_F(TableCursor, KeyViolationLeavesTheTableUnchanged)
{
    table->Append();
    // Key 30 already exists, so this violates the index on No.
    table->FieldByName("No").setAsInteger(30);
    table->FieldByName("URL").setAsString("new");
    EXPECT_THROW(table->Post(), db::KeyViolation);
    EXPECT_EQ(table->State(), DatasetState::Insert);
    table->Cancel();
    EXPECT_EQ(table->RecordCount(), 6);

    ASSERT_TRUE(table->FindKey({40}));
    table->Edit();
    table->FieldByName("URL").setAsString("u10"); // unique index KeyURL
    EXPECT_THROW(table->Post(), db::KeyViolation);
    table->Cancel();
    // Refresh rereads the stored row, so "u40" shows that the rejected edit wrote nothing.
    table->Refresh();
    EXPECT_EQ(table->FieldByName("URL").AsString(), "u40");
    EXPECT_EQ(walk(*table, "No"), QStringList({"5", "10", "20", "30", "40", "50"}));

    table->Append();
    EXPECT_THROW(table->Post(), db::DatabaseError); // required No missing
    table->Cancel();
}

TEST_F(TableCursor, FindKeyAndFindNearest)
{
    // A miss on FindKey returns false without moving the cursor.
    EXPECT_TRUE(table->FindKey({40}));
    EXPECT_FALSE(table->FindKey({41}));
    EXPECT_EQ(table->FieldByName("No").AsInteger(), 40); // a miss keeps the row
    EXPECT_TRUE(table->FindKey({"40"}));               // keys are converted to the field's type
    EXPECT_FALSE(table->FindKey({qint64(1) << 40}));   // beyond the field's range: no row, no error
    EXPECT_EQ(table->FieldByName("No").AsInteger(), 40);
    // A key that cannot be converted to the field's type throws, unlike the out-of-range key
    // above, which only misses.
    EXPECT_THROW(table->FindKey({"forty"}), db::DatabaseError);

    struct Case {
        const char *index;
        QVariant key;
        int expected;
    } cases[] = {
        {"", 25, 30}, {"", 30, 30}, {"", 0, 5}, {"", 99, 50}, // past the end: the last row
        {"Name", "b", 10}, {"Name", "bb", 30}, {"Name", QVariant(), 20}, {"Name", "", 20},
    };
    // FindNearest lands on the first row whose key is not below the one given. 25 gives 30, and 0
    // gives 5. "bb" gives 30, whose "c" follows it. A null key and "" both give 20, the first
    // blank name. A key past the end, like 99, stays on the last row without setting Eof.
    for (const Case &c : cases) {
        SCOPED_TRACE(QString("%1 %2").arg(c.index, c.key.toString()).toStdString());
        table->setIndexName(c.index);
        table->FindNearest({c.key});
        EXPECT_EQ(table->FieldByName("No").AsInteger(), c.expected);
        EXPECT_FALSE(table->Eof());
    }
    // On a tie, FindKey takes the first row in index order. Next then reaches 40, the other "b".
    table->setIndexName("Name");
    EXPECT_TRUE(table->FindKey({"b"}));
    EXPECT_EQ(table->FieldByName("No").AsInteger(), 10); // the first of the tie
    table->Next();
    EXPECT_EQ(table->FieldByName("No").AsInteger(), 40);
    // An unknown index name throws rather than keeping the old order.
    EXPECT_THROW(table->setIndexName("Nope"), db::DatabaseError);

    // An empty table has no row to stand on: the seek ends past the end.
    table->EmptyTable();
    table->FindNearest({"b"});
    EXPECT_TRUE(table->Eof());
    EXPECT_TRUE(table->Bof());
}

TEST_F(TableCursor, RangeLimitsTheCursor)
{
    // SetRange bounds are inclusive on the Name index. "a" to "b" keeps 50, 10 and 40 and leaves
    // out the blanks and "c". RecordCount, FindKey and Last all see only the range.
    table->setIndexName("Name");
    table->SetRange({"a"}, {"b"});
    EXPECT_EQ(walk(*table, "No"), QStringList({"50", "10", "40"}));
    EXPECT_EQ(table->RecordCount(), 3);
    EXPECT_FALSE(table->FindKey({"c"}));
    table->Last();
    EXPECT_EQ(table->FieldByName("No").AsInteger(), 40);
    table->CancelRange();
    EXPECT_EQ(table->RecordCount(), 6);
}

// RowNumber is the zero-based position in the current order, range included. MoveToRow is checked
// against the positions the forward walk produced for each case.
TEST_F(TableCursor, RowNumbersAgreeWithTheWalk)
{
    // A two-field index with blanks in either field and ties on both.
    Table pairs(*session, "Pairs");
    pairs.fieldDefs().Add("No", db::FieldType::Integer, 0, true);
    pairs.fieldDefs().Add("Name", db::FieldType::String, 10);
    pairs.fieldDefs().Add("Rank", db::FieldType::Integer);
    pairs.indexDefs().Add("", {"No"}, true);
    pairs.indexDefs().Add("NameRank", {"Name", "Rank"});
    // CreateTable builds the table from the field and index definitions above. It has to run
    // before Open.
    pairs.CreateTable();
    pairs.Open();
    // The Name, Rank pairs repeat: (b,2) for 9 and 2, (a,2) for 1 and 6, and (blank,1) for 3 and
    // 4. Rows 7 and 8 have a blank Rank.
    const struct {
        int no;
        QVariant name, rank;
    } rows[] = {{9, "b", 2},          {3, QVariant(), 1}, {7, "b", QVariant()}, {1, "a", 2},
                {8, QVariant(), QVariant()}, {2, "b", 2}, {6, "a", 2},          {4, QVariant(), 1}};
    for (const auto &r : rows) {
        pairs.Append();
        pairs.FieldByName("No").setAsInteger(r.no);
        pairs.FieldByName("Name").setValue(r.name);
        pairs.FieldByName("Rank").setValue(r.rank);
        pairs.Post();
    }

    // The cases share `table`, so each range is cancelled at the end of its case. The last case
    // bounds only Name on the two-field NameRank index, with "b" to "b".
    struct Case {
        Table *cursor;
        const char *index;
        QVariantList low, high; // a range when given
    } cases[] = {
        {table.get(), "", {}, {}},      {table.get(), "Name", {}, {}},      {table.get(), "KeyURL", {}, {}},
        {table.get(), "Name", {"a"}, {"b"}}, {&pairs, "NameRank", {}, {}}, {&pairs, "NameRank", {"b"}, {"b"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString("%1 %2 %3").arg(c.cursor->TableName(), c.index).arg(c.low.size()).toStdString());
        Table &t = *c.cursor;
        t.setIndexName(c.index);
        if (!c.low.isEmpty())
            t.SetRange(c.low, c.high);
        std::vector<int> order;
        for (t.First(); !t.Eof(); t.Next()) {
            // The row number must equal the count of rows already walked: 0 on the first row.
            EXPECT_EQ(t.RowNumber(), int(order.size()));
            order.push_back(t.FieldByName("No").AsInteger());
        }
        ASSERT_EQ(int(order.size()), t.RecordCount());
        t.Last();
        EXPECT_EQ(t.RowNumber(), int(order.size()) - 1);
        // Each MoveToRow follows a Next. From row r the cursor stands on r+1, so reaching r-1
        // jumps back two positions rather than stepping.
        for (int row = int(order.size()) - 1; row >= 0; --row) {
            ASSERT_TRUE(t.MoveToRow(row)) << row;
            EXPECT_EQ(t.FieldByName("No").AsInteger(), order[size_t(row)]) << row;
            EXPECT_EQ(t.RowNumber(), row);
            t.Next();
            if (row + 1 < int(order.size())) {
                EXPECT_EQ(t.FieldByName("No").AsInteger(), order[size_t(row) + 1]) << row;
            }
        }
        // Row 0 is set first so the two misses can be checked to leave it. The size is one past
        // the last row and -1 is before the first, and both return false.
        t.MoveToRow(0);
        EXPECT_FALSE(t.MoveToRow(int(order.size())));
        EXPECT_FALSE(t.MoveToRow(-1));
        EXPECT_EQ(t.FieldByName("No").AsInteger(), order.front()); // a miss keeps the row
        // Without this, the next case on the same cursor would still be held to the range.
        if (!c.low.isEmpty())
            t.CancelRange();
    }
}

TEST_F(TableCursor, RowNumberKeptByStepsIsCountedAgainAfterAWrite)
{
    Table numbers(*session, "Numbers");
    numbers.fieldDefs().Add("No", db::FieldType::Integer, 0, true);
    numbers.indexDefs().Add("", {"No"}, true);
    numbers.CreateTable();
    numbers.Open();
    for (int no : {2, 4, 6, 8}) {
        numbers.Append();
        numbers.FieldByName("No").setAsInteger(no);
        numbers.Post();
    }
    // Steps 2, 4, 6, then back to 4, so the position is known only from stepping: 1.
    numbers.First();
    numbers.Next();
    numbers.Next();
    numbers.Prior();
    EXPECT_EQ(numbers.FieldByName("No").AsInteger(), 4);
    EXPECT_EQ(numbers.RowNumber(), 1);

    // A row written before it through another cursor moves the current row down by one.
    Table writer(*session, "Numbers");
    // A second cursor on the same table, which `numbers` learns about only through the shared
    // table.
    writer.Open();
    writer.Append();
    writer.FieldByName("No").setAsInteger(1);
    writer.Post();
    // After 1 is inserted the order is 1, 2, 4, 6, 8. Row 4 is now at 2, and Next reaches 6 at 3.
    EXPECT_EQ(numbers.RowNumber(), 2);
    numbers.Next();
    EXPECT_EQ(numbers.FieldByName("No").AsInteger(), 6);
    EXPECT_EQ(numbers.RowNumber(), 3);

    // The last row stops being the last when a row is written after it.
    numbers.Last();
    // Appending 9 leaves `numbers` on 8 at position 4 rather than moving it to the new last row.
    writer.Append();
    writer.FieldByName("No").setAsInteger(9);
    writer.Post();
    EXPECT_EQ(numbers.FieldByName("No").AsInteger(), 8);
    EXPECT_EQ(numbers.RowNumber(), 4);
}

TEST_F(TableCursor, CursorsOnOneTableSeeEachOthersRows)
{
    // The test expects this name to reach the same table that SetUp opened as items.
    Table other(*session, "ITEMS.DB");
    other.Open();
    other.First();
    // The other cursor reads ahead; a row posted here appears in its walk.
    EXPECT_EQ(other.FieldByName("No").AsInteger(), 5);
    // Key 7 sorts between 5 and 10. The other cursor's Next reaching it shows that the cursor
    // keeps no copy of the rows.
    addItem(*table, 7, "x");
    other.Next();
    EXPECT_EQ(other.FieldByName("No").AsInteger(), 7);

    ASSERT_TRUE(table->FindKey({10}));
    table->Edit();
    table->FieldByName("Name").setAsString("changed");
    table->Post();
    // `other` moves from 7 to 10, where the posted name is already visible.
    other.Next();
    EXPECT_EQ(other.FieldByName("Name").AsString(), "changed");

    // `table` still stands on 10. After the delete, Refresh moves `other` off the vanished 10 to
    // the next row, 20.
    table->Delete();
    other.Refresh(); // its row is gone: it stands on the following one
    EXPECT_EQ(other.FieldByName("No").AsInteger(), 20);
}

// Each error is expected to name the field or table it concerns.
TEST_F(TableCursor, FieldAccessErrorsNameTheField)
{
    try {
        table->FieldByName("Missing");
        FAIL();
    } catch (const db::DatabaseError &e) {
        EXPECT_TRUE(e.message().contains("Missing"));
    }
    EXPECT_THROW(table->FieldByName("Name").setAsString("x"), db::DatabaseError); // not editing
    table->Edit();
    // Converting "abc" to the integer No throws even in Edit state. Cancel then ends the edit so
    // nothing is left pending.
    EXPECT_THROW(table->FieldByName("No").setAsString("abc"), db::DatabaseError);
    table->Cancel();
    try {
        // The Table lives inside the try, so it is destroyed before the catch checks the message.
        Table missing(*session, "NoSuchTable");
        missing.Open();
        FAIL();
    } catch (const db::DatabaseError &e) {
        EXPECT_TRUE(e.message().contains("NoSuchTable"));
    }
}
