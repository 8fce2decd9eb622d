/*
 * Drives DatabaseMaker against the fixture's data file: name checks, creation in the standard and
 * user layouts, deletion and passwords. Each test acts through the shared session and reads the
 * results through the data module's cursors, separate table objects and the catalogue. A cursor is
 * opened only after attach points it at a database, so tests that create or delete tables attach
 * before reading rows. Refusals are read from the answerer that captures the message box, and
 * status lines from the list the maker's second callback fills.
 */
#include "tests/database/model/PhotoFixture.h"

#include "database/model/DatabaseMaker.h"
#include "platform/db/DatabaseError.h"

using namespace database;

namespace {

// The number of rows fillSample writes into both the record table and the picture table;
// expectSampleWhole checks both counts against it, so one change moves both.
constexpr int kSampleRows = 3;

// Adds to PhotoTest the filled Sample database, table checks through separate db::Table objects on
// the same session, and a DatabaseMaker whose first callback goes to the message box and whose
// second collects status lines.
class MakerTest : public PhotoTest {
protected:
    // A table object of its own, so the check reads the data file and not the state of the data
    // module's cursors.
    bool tableExists(const QString &name) { return db::Table(session, name, kPhotoAlias).Exists(); }

    // Opens a separate table so that counting leaves the data module's cursors where they are;
    // after fillSample, "Sample" and "Sample_" each give 3.
    int rowsOf(const QString &table)
    {
        db::Table rows(session, table, kPhotoAlias);
        rows.Open();
        return rows.RecordCount();
    }

    // Sample, the shipped database, holding records and their pictures.
    void fillSample()
    {
        // attach points TaPhoto and TaGazou at Sample's two tables and opens them, which addRecord
        // and the picture inserts below need.
        attach("Sample");
        for (int serial = 1; serial <= kSampleRows; ++serial) {
            addRecord(serial);
            // Each record gets a picture row with the same serial and a four-byte blob, so the two
            // tables hold equal counts.
            dm.TaGazou.Insert();
            dm.TaGazouIntegerField().setAsInteger(serial);
            dm.TaGazouBlobField().setAsBytes("jpeg");
            dm.TaGazou.Post();
        }
    }

    void expectSampleWhole()
    {
        EXPECT_EQ(rowsOf("Sample"), kSampleRows);
        EXPECT_EQ(rowsOf("Sample_"), kSampleRows);
    }

    // Clears the item list so that only these specs are in it, then numbers them in list order;
    // three specs get item numbers 1, 2 and 3.
    void writeItems(const QList<ItemSpec> &specs)
    {
        dm.EmptyItemList();
        int itemNo = 0;
        for (const ItemSpec &item : specs)
            dm.WriteItem(item.name, item.letter, item.width, ++itemNo);
    }

    // Reads the field definitions from a freshly opened table, so two tables can be compared line
    // by line in describe's "name type size required" form.
    QStringList fieldsOf(const QString &table)
    {
        db::Table record(session, table, kPhotoAlias);
        record.Open();
        return describe(record.fieldDefs());
    }

    // Filled by the maker's status callback; a test that expects no status checks that it is still
    // empty.
    QStringList statuses;
    // Built after the PhotoTest base, so dm and messages already exist when the callbacks are
    // bound.
    DatabaseMaker maker{dm, [this](const QString &text) { messages.show(text); },
                        [this](const QString &text) { statuses << text; }};
};

// Each refused name must give exactly one message, the one listed. A leading or trailing
// underscore has a refusal of its own, apart from the empty name and the taken one.
TEST_F(MakerTest, NamesANewDatabaseMayNotTake)
{
    const struct {
        QString name;
        QString refusal;
    } cases[] = {
        {"_Photo", "ＤＢ名称不正"}, {"Photo_", "ＤＢ名称不正"}, {"_", "ＤＢ名称不正"},
        {"", "ＤＢ名称を設定してください"}, {"Sample", "ＤＢが既に存在します"},
    };
    for (const auto &c : cases) {
        // Cleared for each case so that messages from earlier cases do not pile up in the
        // comparison.
        answerer.clear();
        EXPECT_FALSE(maker.CheckDatabaseName(c.name)) << c.name.toStdString();
        EXPECT_EQ(answerer.texts(), QStringList{c.refusal}) << c.name.toStdString();
    }
    answerer.clear();
    // A name not yet catalogued, with a space and digits in it, passes without any message.
    EXPECT_TRUE(maker.CheckDatabaseName("Trip 2026"));
    EXPECT_TRUE(answerer.texts().isEmpty());
}

// A name is compared as the engine compares table names, so one that folds onto Sample's record
// or picture table, or onto a shared table, is refused before anything is touched; and one the
// catalogue's name field cannot hold is refused, never cut.
TEST_F(MakerTest, NamesThatFoldOntoATakenTableOrOverflowTheCatalogueAreRefused)
{
    // Sample is filled so that each case can show that a refusal left its rows, its tables and the
    // catalogue as they were.
    fillSample();
    // The table list is taken once before any check, and every case compares against it.
    const QStringList tables = session.database(kPhotoAlias).tableNames();
    const struct {
        QString name;
        QString refusal;
    } cases[] = {
        {"sample", "ＤＢが既に存在します"},
        {"Sample.db", "ＤＢが既に存在します"},
        {" Sample", "ＤＢが既に存在します"},
        {"SAMPLE.DB ", "ＤＢが既に存在します"},
        {QStringLiteral("\u3000Sample"), "ＤＢが既に存在します"},
        {"Sample_", "ＤＢ名称不正"},
        {"Sample_.db", "ＤＢ名称不正"},
        {" _INDEX.DB", "ＤＢ名称不正"},
        {" ", "ＤＢ名称を設定してください"},
        {".db", "ＤＢ名称を設定してください"},
        {QString(256, 'a'), "ＤＢ名称不正"},
        {QString(128, QChar(u'写')), "ＤＢ名称不正"},
        {QString(300, 'S'), "ＤＢ名称不正"},
    };
    for (const auto &c : cases) {
        // Only the trace is cut to 20 characters; the name itself is checked at full length.
        SCOPED_TRACE(c.name.left(20).toStdString());
        answerer.clear();
        EXPECT_FALSE(maker.CheckDatabaseName(c.name));
        EXPECT_EQ(answerer.texts(), QStringList{c.refusal});
        expectSampleWhole();
        EXPECT_EQ(session.database(kPhotoAlias).tableNames(), tables);
        EXPECT_EQ(catalogueNames(), QStringList{"Sample"});
    }
}

// A catalogued database's table is never taken for a leftover: a creation that meets it stops
// with the engine's error.
TEST_F(MakerTest, ACreationNeverReplacesATableTheCatalogueNames)
{
    fillSample();
    // CreateDatabase is called without CheckDatabaseName here, so the engine's error is what stops
    // it. The test requires a thrown db::DatabaseError, not a false result, and Sample's rows must
    // survive each attempt.
    for (const QString name : {"sample", "Sample.db", " Sample", "Sample_"}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_THROW(maker.CreateDatabase({name, RecordLayout::Standard, {}, false}), db::DatabaseError);
        expectSampleWhole();
        EXPECT_EQ(catalogueNames(), QStringList{"Sample"});
    }
}

TEST_F(MakerTest, NamesAsWideAsTheCatalogueHoldsAreTakenWhole)
{
    // The cases show how width is counted: 255 ASCII letters pass and 256 are refused, 127 '写'
    // plus one letter pass and 128 '写' are refused, and 255 'ｱ' pass. So '写' counts as two against
    // the limit and 'ｱ' as one.
    for (const QString &name : {QString(255, 'a'), QString(127, QChar(u'写')) + 'a', QString(255, QChar(u'ｱ'))}) {
        SCOPED_TRACE(name.left(4).toStdString());
        ASSERT_TRUE(maker.CheckDatabaseName(name));
        ASSERT_TRUE(maker.CreateDatabase({name, RecordLayout::Standard, {}, false}));
        // The next line reads the name from TaIndex's current row after the lookup and expects it
        // whole, not cut.
        ASSERT_TRUE(dm.CatalogueHasName(name));
        EXPECT_EQ(dm.TaIndex.FieldByName(kNameField).AsString(), name);
        attach(name);
        EXPECT_TRUE(dm.TaGazou.Active());
    }
}

// Two catalogue rows that fold onto one pair of tables (an older catalogue may hold them): a
// deletion drops the tables only with the last row that names them.
TEST_F(MakerTest, DeletingOneOfTwoRowsOfOneTableKeepsTheTableForTheOther)
{
    // Each case catalogues a second name that folds onto Sample's tables, then deletes the two in
    // turn. The first deletion must keep both tables and their rows, and the second must drop them
    // and free the name.
    const struct {
        QString first, second;
    } cases[] = {{"sample", "Sample"}, {"Sample", "sample"}, {" Sample", "Sample"}};
    for (const auto &c : cases) {
        SCOPED_TRACE((c.first + " then " + c.second).toStdString());
        fillSample();
        // fillSample already catalogued "Sample"; the other name of the pair is added as a bare
        // catalogue row with no password.
        dm.AddCatalogueEntry(c.first == "Sample" ? c.second : c.first, {}, false);

        attach(c.first);
        maker.DeleteDatabase(c.first);
        expectSampleWhole();
        EXPECT_EQ(catalogueNames(), QStringList{c.second});

        attach(c.second);
        maker.DeleteDatabase(c.second);
        EXPECT_FALSE(tableExists("Sample"));
        EXPECT_FALSE(tableExists("Sample_"));
        EXPECT_TRUE(catalogueNames().isEmpty());
        // The name is free only after the last row naming it is gone. The creation proves it by
        // succeeding, and it also leaves "Sample" catalogued for the next case.
        ASSERT_TRUE(maker.CheckDatabaseName("Sample"));
        ASSERT_TRUE(maker.CreateDatabase({"Sample", RecordLayout::Standard, {}, false}));
    }
}

TEST_F(MakerTest, TheStandardLayoutCopiesThePhotoLayoutAndCataloguesTheDatabase)
{
    // A password and a true index-mode flag are passed. The row must keep the flag, and store the
    // password in a form that differs from the plain text yet still matches it.
    ASSERT_TRUE(maker.CreateDatabase({"Trip", RecordLayout::Standard, "secret", true}));
    EXPECT_TRUE(answerer.texts().isEmpty());

    // The new record table must match the standard layout table field for field, with a primary
    // serial index.
    EXPECT_EQ(fieldsOf("Trip"), fieldsOf(kStandardLayoutTable));
    attach("Trip");
    ASSERT_NE(dm.TaPhoto.indexDefs().Find(kSerialIndex), nullptr);
    EXPECT_TRUE(dm.TaPhoto.indexDefs().Find(kSerialIndex)->primary);
    db::FieldDefs picture;
    db::IndexDefs pictureIndexes;
    // Builds the expected picture-table definition in local objects for comparison with the one
    // that was created.
    DefinePictureTable(picture, pictureIndexes);
    EXPECT_EQ(describe(dm.TaGazou.fieldDefs()), describe(picture));

    ASSERT_TRUE(dm.CatalogueHasName("Trip"));
    EXPECT_TRUE(dm.TaIndex.FieldByName(kIndexModeField).AsBoolean());
    EXPECT_NE(dm.TaIndex.FieldByName(kPasswordField).AsString(), "secret");
    EXPECT_TRUE(dm.CataloguePasswordMatches("secret"));
    // A standard-layout creation also fills the item list, here with four rows.
    EXPECT_EQ(items().size(), 4);
}

TEST_F(MakerTest, TheUserLayoutTakesTheItemListInItemOrderAndLeavesOutRefusedFields)
{
    // Of these four items the "S" one is left out of the table, while the others keep their order
    // and widths; "D" gives a Date field with no width.
    writeItems({{"撮影者", "A", 30}, {"枚数", "S", 10}, {"撮影日", "D", 0}, {"メモ", "M", 100}});
    ASSERT_TRUE(maker.CreateDatabase({"Mine", RecordLayout::User, {}, false}));
    EXPECT_EQ(statuses, QStringList{"テーブル項目 更新完了"});

    db::FieldDefs expected;
    // The expected table: the fixed fields first, then the accepted items in item-number order.
    DefineFixedFields(expected);
    expected.Add("撮影者", db::FieldType::String, 30);
    expected.Add("撮影日", db::FieldType::Date);
    expected.Add("メモ", db::FieldType::Memo, 100);
    EXPECT_EQ(fieldsOf("Mine"), describe(expected));
    EXPECT_TRUE(tableExists(PictureTableName("Mine")));
    ASSERT_TRUE(dm.CatalogueHasName("Mine"));
    EXPECT_TRUE(dm.TaIndex.FieldByName(kPasswordField).AsString().isEmpty());
}

TEST_F(MakerTest, ABadLetterCreatesNothing)
{
    // The lowercase "d" has no field type. The whole creation is refused with one message before
    // any table, picture table or catalogue row exists, and no status is sent.
    writeItems({{"分類", "A", 20}, {"撮影日", "d", 0}});
    EXPECT_FALSE(maker.CreateDatabase({"Mine", RecordLayout::User, {}, false}));
    EXPECT_EQ(answerer.texts(), QStringList{"属性エラー"});
    EXPECT_TRUE(statuses.isEmpty());
    EXPECT_FALSE(tableExists("Mine"));
    EXPECT_FALSE(tableExists(PictureTableName("Mine")));
    EXPECT_FALSE(dm.CatalogueHasName("Mine"));
}

TEST_F(MakerTest, WithoutTheStandardItemSetTheTablesStayUncataloguedUntilALaterCreationReplacesThem)
{
    // With the item model empty, the standard layout fails after both tables exist, and they stay
    // on file without a catalogue row.
    dm.TaItemModel.EmptyTable();
    EXPECT_FALSE(maker.CreateDatabase({"Trip", RecordLayout::Standard, {}, false}));
    EXPECT_EQ(answerer.texts(), QStringList{"Model DB Not Found"});
    EXPECT_TRUE(tableExists("Trip"));
    EXPECT_TRUE(tableExists(PictureTableName("Trip")));
    EXPECT_FALSE(dm.CatalogueHasName("Trip"));

    // The leftover tables do not block the name because it is not catalogued. A user-layout
    // creation then replaces them: the fixed fields plus the one item.
    ASSERT_TRUE(maker.CheckDatabaseName("Trip"));
    writeItems({{"分類", "A", 20}});
    ASSERT_TRUE(maker.CreateDatabase({"Trip", RecordLayout::User, {}, false}));
    EXPECT_EQ(fieldsOf("Trip").size(), kFixedFieldCount + 1);
    EXPECT_TRUE(dm.CatalogueHasName("Trip"));
}

TEST_F(MakerTest, DeletingDropsBothTablesAndTheCatalogueRowOfNamesThatNeedQuoting)
{
    // A name with both kinds of quote and a statement fragment must be handled as a name
    // throughout. After deletion only its own tables and catalogue row are gone, and Sample is as
    // it was.
    const QString name = QStringLiteral("a'b\"; DROP TABLE Sample --");
    ASSERT_TRUE(maker.CheckDatabaseName(name));
    ASSERT_TRUE(maker.CreateDatabase({name, RecordLayout::Standard, {}, false}));
    attach(name);
    addRecord(1);

    maker.DeleteDatabase(name);
    EXPECT_FALSE(tableExists(name));
    EXPECT_FALSE(tableExists(PictureTableName(name)));
    EXPECT_FALSE(dm.CatalogueHasName(name));
    // Deletion also closes the record, picture and item cursors that pointed at the deleted
    // database.
    EXPECT_FALSE(dm.TaPhoto.Active());
    EXPECT_FALSE(dm.TaGazou.Active());
    EXPECT_FALSE(dm.TaItem.Active());
    EXPECT_TRUE(tableExists("Sample"));
    EXPECT_EQ(catalogueNames(), QStringList{"Sample"});
}

TEST_F(MakerTest, APasswordIsStoredOnceAndThenOnlyConfirmed)
{
    // An empty name and an uncatalogued one are refused, each with its own message, in that order.
    EXPECT_FALSE(maker.SetOrCheckPassword({}, "pw"));
    EXPECT_FALSE(maker.SetOrCheckPassword("Nowhere", "pw"));
    EXPECT_EQ(answerer.texts(), QStringList({"データベース未設定", "データベース該当なし"}));

    answerer.clear();
    // Sample's row starts without a password, so the first call stores one. Later calls only
    // compare: the same text passes, another is refused, and the stored password stays.
    EXPECT_TRUE(maker.SetOrCheckPassword("Sample", "first"));
    EXPECT_TRUE(maker.SetOrCheckPassword("Sample", "first"));
    EXPECT_TRUE(answerer.texts().isEmpty());
    EXPECT_FALSE(maker.SetOrCheckPassword("Sample", "second"));
    EXPECT_EQ(answerer.texts(), QStringList{"パスワードが違います"});

    ASSERT_TRUE(dm.CatalogueHasName("Sample"));
    EXPECT_TRUE(dm.CataloguePasswordMatches("first"));
    EXPECT_FALSE(dm.CataloguePasswordMatches("second"));
}

} // namespace
