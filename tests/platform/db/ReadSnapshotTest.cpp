// Cursors and queries keep no read snapshot open once a move or a query is done: another
// process's writes are seen at the next read, its dropped table gives the engine's error and
// its checkpoints fold the write-ahead log back.

#include "tests/platform/db/DbFixture.h"

#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "tests/support/OtherConnection.h"

#include <climits>
#include <functional>

namespace {

// SetUp adds rows No 1 to 40, so a walk that starts on row 3 and runs past one added row 41 sees
// 41 - 3 + 1 = 39 rows, which is kRows - 1.
constexpr int kRows = 40;

class ReadSnapshot : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        makeItems();
        db::Table t(*session, "Items");
        t.Open();
        // Name comes from no % 7, so row 7 gets "n0" and row 8 gets "n1", which gives the Name
        // index many duplicates. URL falls back to "u<no>", which keeps the unique KeyURL index
        // satisfied.
        for (int no = 1; no <= kRows; ++no)
            addItem(t, no, QStringLiteral("n%1").arg(no % 7));
    }

    // heldStatements inspects this handle to find statements still open on the session's "Photo"
    // database.
    sqlite3 *connection() { return session->database("Photo").handle(); }
    QString file() const { return session->fileOf("Photo"); }

    // A new Query on each call counts what the database holds now, not what an older cursor saw.
    int rowsInQuery()
    {
        db::Query q(*session);
        q.setSQL("SELECT No FROM \"Items\"");
        q.Open();
        return q.RecordCount();
    }
};

struct Road {
    const char *name;
    std::function<void(db::Table &, db::Query &)> run;
};

void stepOn(db::Table &t, int steps)
{
    // Stepping stops at Eof, so a count of INT_MAX walks to the end without passing it.
    for (int i = 0; i < steps && !t.Eof(); ++i)
        t.Next();
}

// Each road leaves the cursor or the query in a different state after it moves or reads.
const Road kRoads[] = {
    {"opened", [](db::Table &, db::Query &) {}},
    {"a few steps", [](db::Table &t, db::Query &) { stepOn(t, 5); }},
    {"many steps", [](db::Table &t, db::Query &) { stepOn(t, 30); }},
    {"walked to the end", [](db::Table &t, db::Query &) { stepOn(t, INT_MAX); }},
    {"from the last row back", [](db::Table &t, db::Query &) { t.Last(); t.Prior(); }},
    {"found, then on", [](db::Table &t, db::Query &) { t.FindKey({20}); stepOn(t, 3); }},
    {"nearest, then on", [](db::Table &t, db::Query &) { t.FindNearest({33}); stepOn(t, 2); }},
    {"in a range", [](db::Table &t, db::Query &) { t.SetRange({5}, {25}); stepOn(t, 4); }},
    {"to a row number", [](db::Table &t, db::Query &) { t.MoveToRow(12); t.RowNumber(); stepOn(t, 2); }},
    {"on another index", [](db::Table &t, db::Query &) { t.setIndexName("Name"); stepOn(t, 12); }},
    {"edited, then on", [](db::Table &t, db::Query &) {
         stepOn(t, 3);
         // The edit is never posted, so the road moves on from a row that is still in edit.
         t.Edit();
         t.FieldByName("Name").setAsString("e");
         stepOn(t, 3);
     }},
    {"a query read in part", [](db::Table &, db::Query &q) { q.Open(); q.Next(); }},
    {"a query read to its end", [](db::Table &, db::Query &q) {
         q.Open();
         while (!q.Eof())
             q.Next();
     }},
};

} // namespace

TEST_F(ReadSnapshot, NoRoadLeavesASnapshotThatHidesAnotherProcess)
{
    support::OtherConnection other(file());
    // rows is the expected row count, and it grows by one with each road's outside insert.
    int rows = kRows;
    for (const Road &road : kRoads) {
        SCOPED_TRACE(road.name);
        db::Table t(*session, "Items");
        t.Open();
        db::Query q(*session);
        q.setSQL("SELECT No, Name FROM \"Items\" ORDER BY No");
        road.run(t, q);
        // An empty string means no statement is left held on the connection.
        EXPECT_EQ(support::heldStatements(connection()), "");
        // Each outside row gets a new No and URL "outside<n>" and leaves Name null.
        ASSERT_EQ(other.exec(QStringLiteral("INSERT INTO \"Items\"(No, URL) VALUES(%1, 'outside%1')").arg(++rows)), "");
        EXPECT_EQ(rowsInQuery(), rows);
        // t and q are still alive here, so the checkpoint has to succeed while both are open.
        EXPECT_EQ(other.checkpoint(), SQLITE_OK);
    }
}

TEST_F(ReadSnapshot, AWalkGoesOnOverWhatAnotherProcessAdded)
{
    support::OtherConnection other(file());
    db::Table t(*session, "Items");
    t.Open();
    // After two steps from the first row, the cursor stands on row 3, which is the first value the
    // loop below records.
    stepOn(t, 2);
    ASSERT_EQ(other.exec(QStringLiteral("INSERT INTO \"Items\"(No, URL) VALUES(%1, 'last')").arg(kRows + 1)), "");
    QStringList seen;
    for (; !t.Eof(); t.Next())
        seen << t.FieldByName("No").AsString();
    ASSERT_EQ(seen.size(), kRows - 1);
    EXPECT_EQ(seen.front(), "3");
    EXPECT_EQ(seen.back(), QString::number(kRows + 1));
}

TEST_F(ReadSnapshot, ATableDroppedOutsideGivesTheEnginesError)
{
    support::OtherConnection other(file());
    db::Table t(*session, "Items");
    t.Open();
    stepOn(t, 5);
    // The other connection drops the table while the cursor stands on row 6.
    ASSERT_EQ(other.exec("DROP TABLE \"Items\""), "");
    // Each of the three reads must throw DatabaseError, and a read that returns counts as a
    // failure.
    for (const auto &read : std::initializer_list<std::function<void()>>{
             [&] { t.RecordCount(); }, [&] { stepOn(t, INT_MAX); }, [&] { rowsInQuery(); }}) {
        try {
            read();
            ADD_FAILURE() << "read a dropped table";
        } catch (const db::DatabaseError &e) {
            EXPECT_TRUE(e.message().contains("no such table")) << e.message().toStdString();
        }
    }
}

TEST_F(ReadSnapshot, ATableDefinitionBrokenOutsideLeavesNoReadOpen)
{
    support::OtherConnection other(file());
    // The stored definition of Items is overwritten, and a new Session is made so that it reads
    // the catalogue afresh.
    ASSERT_EQ(other.exec("UPDATE \"__lmx_catalogue\" SET definition='{}' WHERE name='Items'"), "");
    session = std::make_unique<db::Session>(dir.path());
    db::Table t(*session, "Items");
    EXPECT_THROW(t.Open(), db::DatabaseError);
    // The failed Open must not leave a statement behind on the connection.
    EXPECT_EQ(support::heldStatements(connection()), "");
}

TEST_F(ReadSnapshot, LongWalksReadEveryRowOnceInTheirOrder)
{
    support::OtherConnection other(file());
    QString rows = QStringLiteral("BEGIN;");
    // Rows 41 to 2000 are added in one transaction. Every third No gets a null Name, and the rest
    // get "n0" to "n10" from no % 11.
    for (int no = kRows + 1; no <= 2000; ++no)
        rows += no % 3 == 0 ? QStringLiteral("INSERT INTO \"Items\"(No, URL) VALUES(%1, 'u%1');").arg(no)
                            : QStringLiteral("INSERT INTO \"Items\"(No, Name, URL) VALUES(%1, 'n%2', 'u%1');")
                                  .arg(no)
                                  .arg(no % 11);
    ASSERT_EQ(other.exec(rows + QStringLiteral("COMMIT;")), "");
    struct Case {
        const char *index;
        const char *order;
        QVariantList from, to;
    } cases[] = {
        {"", "No", {}, {}},
        {"Name", "Name IS NOT NULL, Name, rowid", {}, {}},
        {"", "No", {100}, {1500}},
        {"Name", "Name IS NOT NULL, Name, rowid", {"n2"}, {"n7"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.order);
        db::Table t(*session, "Items");
        t.setIndexName(c.index);
        t.Open();
        db::Query q(*session);
        QString where;
        if (!c.from.isEmpty()) {
            t.SetRange(c.from, c.to);
            where = QStringLiteral(" WHERE %1 BETWEEN :from AND :to").arg(t.IndexName().isEmpty() ? "No" : "Name");
            q.setParam("from", c.from.front());
            q.setParam("to", c.to.front());
        }
        q.setSQL(QStringLiteral("SELECT No FROM \"Items\"%1 ORDER BY %2").arg(where, c.order));
        q.Open();
        QStringList expected;
        for (; !q.Eof(); q.Next())
            expected << q.Fields(0).AsString();
        // A walk from First must give the same rows in the same order as the SQL query.
        EXPECT_EQ(walk(t, "No"), expected);
    }
}
