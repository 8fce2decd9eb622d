/*
 * Runs keyword searches through RunSearch on a user-layout database, "Shots", and reads the hits
 * from the QuPhoto query; it also checks the SQL text and parameters SearchStatement builds. SetUp
 * creates and opens Shots and adds five rows. openDatabase must bind the PhotoDatabase state to
 * the record table after attaching, since RunSearch takes both that state and the data module.
 * Conditions fill numbered keyword slots, each a field and a keyword, joined by AND or OR, with an
 * order field and direction.
 */
#include "tests/database/model/PhotoFixture.h"

#include "database/model/KeywordSearch.h"
#include "database/model/PhotoDatabase.h"
#include "database/model/SearchStatement.h"
#include "platform/db/DatabaseError.h"

#include <QFile>
#include <sqlite3.h>

using namespace database;

namespace {

const QString kCategory = QStringLiteral("分類");
const QString kTitle = QStringLiteral("タイトル");
const QString kPath = QStringLiteral("ファイル名");
const QString kNote = QStringLiteral("説明");

struct Row {
    int serial;
    QString category;
    QString title;
    QString note;
};

// Serials out of order, so that an order by insertion would show.
const QList<Row> kRows{
    {3, "風景", "Mount Fuji", "snow at dawn"},
    {1, "人物", "fuji san", "portrait"},
    {4, "風景", "Lake", "snow"},
    {2, "風景", "ＦＵＪＩ", "full width"},
    {5, "", "ｆｕｊｉ", ""},
};

// Sets only the listed slots by index and leaves the rest at their defaults; {{0, ...}, {2, ...}}
// leaves slots 1 and 3 unused.
SearchConditions conditionsOf(std::initializer_list<std::pair<int, KeywordCondition>> used,
                              Junction junction = Junction::And)
{
    SearchConditions conditions;
    for (const auto &[n, slot] : used)
        conditions.keywords[size_t(n)] = slot;
    conditions.junction = junction;
    return conditions;
}

} // namespace

class SearchTest : public PhotoTest {
protected:
    void SetUp() override
    {
        // Four user items: category, title and path as text and the note as memo. add never writes
        // the path field.
        createDatabase("Shots", {{kCategory, "A", 20}, {kTitle, "A", 60}, {kPath, "A", 255}, {kNote, "M", 240}});
        openDatabase("Shots");
        for (const Row &row : kRows)
            add(row);
    }

    void openDatabase(const QString &name)
    {
        attach(name);
        // The item slots are bound from the record table's fields, and RunSearch uses them to
        // learn what the open table holds.
        open.setOpened(name, false);
        open.BindUserFields(dm.TaPhoto);
    }

    // Only the values given, so that a smaller layout takes the same rows.
    void add(const Row &row)
    {
        dm.TaPhoto.Insert();
        dm.TaPhoto.FieldByName(kSerialField).setAsInteger(row.serial);
        for (const auto &[field, value] : {std::pair{kCategory, row.category}, {kTitle, row.title}, {kNote, row.note}})
            if (!value.isEmpty())
                dm.TaPhoto.FieldByName(field).setAsString(value);
        dm.TaPhoto.Post();
    }

    // The hits' serials in the query's order; checks the count against them.
    QList<int> hits(const SearchConditions &conditions)
    {
        // RunSearch returns the count and leaves QuPhoto at its first row, which the loop needs.
        // The count must equal the rows walked.
        const int count = RunSearch(dm, open, conditions);
        EXPECT_TRUE(dm.QuPhoto.Bof());
        QList<int> serials;
        for (; !dm.QuPhoto.Eof(); dm.QuPhoto.Next())
            serials << dm.QuPhoto.FieldByName(kSerialField).AsInteger();
        EXPECT_EQ(count, serials.size());
        return serials;
    }

    PhotoDatabase open;
};

TEST_F(SearchTest, UsedSlotsCombineByTheChosenOperator)
{
    // Rows come back in serial order though inserted as 3, 1, 4, 2, 5, and a slot without a field
    // or a keyword is unused. Matching is "contains" with only ASCII case folded: "FUJI" finds
    // serials 1 and 3 but neither full-width title, and "ｆｕｊｉ" finds only 5.
    const struct Case {
        const char *name;
        SearchConditions conditions;
        QList<int> serials;
    } cases[] = {
        {"no slot used", {}, {1, 2, 3, 4, 5}},
        {"a field with no keyword, a keyword with no field",
         conditionsOf({{0, {kTitle, ""}}, {1, {"", "fuji"}}}), {1, 2, 3, 4, 5}},
        {"contains, ASCII letters folded", conditionsOf({{0, {kTitle, "FUJI"}}}), {1, 3}},
        {"other letters keep their case", conditionsOf({{1, {kTitle, "ｆｕｊｉ"}}}), {5}},
        {"spaces are part of the keyword", conditionsOf({{3, {kTitle, "i s"}}}), {1}},
        {"AND over slots 0 and 2", conditionsOf({{0, {kCategory, "風景"}}, {2, {kNote, "snow"}}}), {3, 4}},
        {"AND narrows", conditionsOf({{0, {kCategory, "風景"}}, {2, {kTitle, "fuji"}}}), {3}},
        {"OR widens", conditionsOf({{0, {kNote, "portrait"}}, {3, {kTitle, "Lake"}}}, Junction::Or), {1, 4}},
        {"no hits", conditionsOf({{0, {kTitle, "nothing"}}}), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(hits(c.conditions), c.serials);
    }
}

TEST_F(SearchTest, EachUsedSlotIsOneComparisonBoundByItsOwnName)
{
    // Each used slot binds its keyword wrapped in '%' under a parameter named after its slot
    // number, and compares the table-qualified field with LIKE and '\' as escape. Result columns
    // named in the third argument appear by name only if the table's field list holds them,
    // otherwise as NULL.
    SearchConditions conditions = conditionsOf({{0, {kTitle, "abc"}}, {2, {kNote, "x"}}}, Junction::Or);
    const SearchStatement statement(conditions, {"Shots", {kSerialField, kTitle, kNote}, {kCategory, kTitle}});
    EXPECT_EQ(statement.parameters(),
              (QList<SearchStatement::Parameter>{{"target0", "%abc%"}, {"target2", "%x%"}}));
    EXPECT_EQ(statement.sql(),
              "SELECT \"連番\",\"サイズ\",\"更新日\",\"画像種別\",NULL,\"タイトル\",NULL,NULL FROM \"Shots\""
              " WHERE (\"Shots\".\"タイトル\" LIKE :target0 ESCAPE '\\') OR (\"Shots\".\"説明\" LIKE :target2 ESCAPE '\\')"
              " ORDER BY \"連番\" ASC");

    // A quote inside a name is doubled, in the table's name and in a field's.
    const SearchStatement quoted(conditionsOf({{1, {"a\"b", "k"}}}), {"x\"y.db", {"a\"b"}, {}});
    // Names are quoted by doubling '"', and the table name loses its ".db" ending: "x\"y.db"
    // becomes "x""y".
    EXPECT_TRUE(quoted.sql().contains("FROM \"x\"\"y\" WHERE (\"x\"\"y\".\"a\"\"b\" LIKE :target1"));
}

TEST_F(SearchTest, HostileKeywordsMatchAsTypedAndNeverChangeTheStatement)
{
    const QString nonUtf8 = QString::fromUtf8("\xff\xfe\x80 raw");
    const QString latin1 = QString::fromLatin1("caf\xe9\xff");
    const QString longKeyword = QString(999, QChar(u'語')) + "!";
    // Every keyword must leave the SQL text identical to the one built for "x", so it reaches the
    // engine only as a bound value. Records are numbered 101 onward in this order, so keyword i
    // matches record 101 + i.
    const QStringList keywords{
        "it's",  "say \"hi\"", "a; DROP TABLE \"Shots\"; --", "' OR '1'='1", "100%", "a_b",
        "back\\slash", "\\%", "%",  "_", nonUtf8, latin1, longKeyword,
    };
    // Each keyword's record, and decoys that a wildcard or a dropped escape would match.
    int serial = 100;
    for (const QString &k : keywords)
        add({++serial, "hostile", {}, "<" + k + ">"});
    // The decoy holds "1000", "a-b", "axb", "backslash" and a doubled backslash. "100%", "a_b" and
    // "back\slash" would hit it if their '%', '_' or '\' were not taken literally.
    add({++serial, "decoy", {}, "1000 a-b axb backslash back\\\\slash"});

    SearchConditions plain = conditionsOf({{0, {kNote, "x"}}});
    const QString plainSql = SearchStatement(plain, {"Shots", {kNote}, {}}).sql();
    for (int i = 0; i < keywords.size(); ++i) {
        SCOPED_TRACE(keywords[i].left(40).toStdString());
        SearchConditions conditions = conditionsOf({{0, {kNote, keywords[i]}}});
        EXPECT_EQ(SearchStatement(conditions, {"Shots", {kNote}, {}}).sql(), plainSql);
        QList<int> expected{101 + i};
        // "%" and "_" alone are inside the records of "100%", "\%" and "a_b" too.
        if (keywords[i] == "%")
            expected = {105, 108, 109};
        if (keywords[i] == "_")
            expected = {106, 110};
        EXPECT_EQ(hits(conditions), expected);
    }
    EXPECT_EQ(hits({}).size(), kRows.size() + keywords.size() + 1); // the table is whole
}

TEST_F(SearchTest, HitsFollowTheChosenFieldThenTheSerialInOneDirection)
{
    // Two more "Lake" rows tie with serial 4 on the title, so the serial order among ties shows in
    // both directions.
    add({6, "人物", "Lake", ""});
    add({7, "人物", "Lake", ""});
    // Title ascending gives "Lake" (4, 6, 7), then "Mount Fuji", "fuji san", "ＦＵＪＩ", "ｆｕｊｉ".
    // Descending reverses the whole list, ties included, and an order field the table lacks falls
    // back to the serial in the chosen direction.
    const struct Case {
        const char *name;
        QString orderField;
        bool ascending;
        QList<int> serials;
    } cases[] = {
        {"serial ascending", kSerialField, true, {1, 2, 3, 4, 5, 6, 7}},
        {"serial descending", kSerialField, false, {7, 6, 5, 4, 3, 2, 1}},
        {"title, ties by serial", kTitle, true, {4, 6, 7, 3, 1, 2, 5}},
        {"title descending, ties too", kTitle, false, {5, 2, 1, 3, 7, 6, 4}},
        {"a field the table lacks", "撮影地", false, {7, 6, 5, 4, 3, 2, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SearchConditions conditions;
        conditions.orderField = c.orderField;
        conditions.ascending = c.ascending;
        EXPECT_EQ(hits(conditions), c.serials);
    }
}

// With only two user items the result still has eight columns. Title and note take columns 4 and
// 5, and the last two give no value.
TEST_F(SearchTest, ATableWithFewerUserFieldsKeepsTheEightColumns)
{
    createDatabase("Small", {{kTitle, "A", 60}, {kNote, "M", 240}});
    openDatabase("Small");
    add({1, {}, "Lake", "blue"});
    add({2, {}, "Sea", "blue"});
    EXPECT_EQ(hits(conditionsOf({{0, {kNote, "blue"}}, {1, {kTitle, "Sea"}}})), QList<int>{2});
    ASSERT_EQ(dm.QuPhoto.FieldCount(), 8);
    dm.QuPhoto.First();
    EXPECT_EQ(dm.QuPhoto.Fields(4).AsString(), "Sea");
    EXPECT_EQ(dm.QuPhoto.Fields(5).AsString(), "blue");
    EXPECT_TRUE(dm.QuPhoto.Fields(6).IsNull());
    EXPECT_TRUE(dm.QuPhoto.Fields(7).AsString().isEmpty());
}

TEST_F(SearchTest, FieldsTheOpenTableNoLongerHasArePassedOver)
{
    // Slots chosen on this database stay chosen when another one is opened.
    createDatabase("Other", {{kCategory, "A", 20}, {"撮影地", "A", 40}});
    // On Shots, the second slot names a field Shots lacks and is passed over, so only the title
    // slot counts (1, 3). On Other, the title slot is passed over and no row's second field
    // contains "x".
    const SearchConditions conditions = conditionsOf({{0, {kTitle, "fuji"}}, {1, {"撮影地", "x"}}});
    EXPECT_EQ(hits(conditions), (QList<int>{1, 3}));
    openDatabase("Other");
    add({9, "風景", {}, {}});
    EXPECT_EQ(hits(conditions), QList<int>{});
    openDatabase("Shots");

    // A field renamed behind the program: the slot comparing it and its result column go.
    dm.TaPhoto.Close();
    // The rename runs on the engine directly, out of the data module's sight.
    dm.session().database(kPhotoAlias).exec("ALTER TABLE \"Shots\" RENAME COLUMN \"タイトル\" TO \"題\"");
    SearchConditions renamed = conditionsOf({{0, {kTitle, "fuji"}}, {1, {kCategory, "人物"}}});
    renamed.orderField = kTitle;
    // The slot and the order on the vanished title are dropped, leaving the category slot (serial
    // 1), and the title's column comes back null.
    EXPECT_EQ(hits(renamed), QList<int>{1});
    EXPECT_TRUE(dm.QuPhoto.Fields(5).IsNull());
}

TEST_F(PhotoTest, AnEngineRefusalSurfacesAndLeavesTheResultClosed)
{
    {
        // A separate session creates the data file from the shipped schema and then closes it, so
        // the file exists before a foreign connection locks it.
        db::Session seed(dir.path());
        seed.setShippedSchema(kPhotoAlias, data::shippedSchema());
        seed.database(kPhotoAlias);
    }
    PhotoDatabase open;
    open.setOpened("Sample", false);
    // A short busy timeout makes the search against the locked file fail quickly.
    session.setBusyTimeout(20);

    // Another process holds the whole file.
    sqlite3 *other = nullptr;
    // A raw SQLite connection takes an exclusive lock on the whole file. The search must throw and
    // leave QuPhoto closed, then succeed with zero hits once the lock is released.
    ASSERT_EQ(sqlite3_open(QFile::encodeName(session.fileOf(kPhotoAlias)).constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr),
              SQLITE_OK);
    EXPECT_THROW(RunSearch(dm, open, {}), db::DatabaseError);
    EXPECT_FALSE(dm.QuPhoto.Active());
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(RunSearch(dm, open, {}), 0);
    EXPECT_TRUE(dm.QuPhoto.Active());

    // No such table: the last result is closed too.
    open.setOpened("Gone", false);
    // A missing table throws too, and the query left open by the previous search ends up closed.
    EXPECT_THROW(RunSearch(dm, open, {}), db::DatabaseError);
    EXPECT_FALSE(dm.QuPhoto.Active());
}
