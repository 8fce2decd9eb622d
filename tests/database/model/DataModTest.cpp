/*
 * Exercises the photo database layer through the PhotoTest fixture. It covers the catalogue of
 * named databases with their passwords and index mode, the record and picture tables that a
 * catalogue name attaches, serial numbering, the item definitions behind user fields, and the
 * standard item set. Tests reach a table through the fixture's attach, addRecord, createDatabase
 * and items helpers, then read back its state. Several tests check that a refused write leaves
 * every cursor in browse state. Names with quotes and SQL text are shown to be stored and found as
 * plain names.
 */
#include "tests/database/model/PhotoFixture.h"

#include "database/model/PhotoPassword.h"
#include "platform/db/DatabaseError.h"

#include <sqlite3.h>

using namespace database;

namespace {

// Each entry reads as item number, name, type letter and width, the form items() gives; the sample
// database's user fields and the shipped standard item set both come out as these four.
const QStringList kStandardItems{"1 分類 A 20", "2 タイトル A 60", "3 ファイル名 A 1024", "4 説明 M 240"};

} // namespace

TEST_F(PhotoTest, TheShippedSampleDatabaseOpens)
{
    ASSERT_TRUE(dm.CatalogueHasName("Sample"));
    // The shipped sample entry has no password and has index mode off.
    EXPECT_TRUE(dm.TaIndex.FieldByName(kPasswordField).AsString().isEmpty());
    EXPECT_FALSE(dm.TaIndex.FieldByName(kIndexModeField).AsBoolean());

    // Its two tables have the standard layout, which begins with the fixed fields.
    attach("Sample");
    dm.TaModel.Open();
    // The record table and the model table must have identical field definitions.
    EXPECT_EQ(describe(dm.TaPhoto.fieldDefs()), describe(dm.TaModel.fieldDefs()));
    db::FieldDefs fixed;
    DefineFixedFields(fixed);
    // The first kFixedFieldCount definitions are exactly the ones DefineFixedFields builds, in the
    // same order.
    EXPECT_EQ(describe(dm.TaModel.fieldDefs()).mid(0, kFixedFieldCount), describe(fixed));
    // The serial index is looked up by name and must be the primary key.
    const db::IndexDef *primary = dm.TaPhoto.indexDefs().Find(kSerialIndex);
    ASSERT_NE(primary, nullptr);
    EXPECT_TRUE(primary->primary);
    EXPECT_TRUE(dm.TaPhoto.IsEmpty());

    db::FieldDefs picture;
    db::IndexDefs pictureIndexes;
    // DefinePictureTable gives the reference layout that the picture table must match; that table
    // is also keyed on serial.
    DefinePictureTable(picture, pictureIndexes);
    EXPECT_EQ(describe(dm.TaGazou.fieldDefs()), describe(picture));
    ASSERT_NE(dm.TaGazou.indexDefs().Find(kSerialIndex), nullptr);
    EXPECT_TRUE(dm.TaGazou.indexDefs().Find(kSerialIndex)->primary);

    // Its user fields are the standard item set.
    dm.LoadItemsFromTable();
    // The user fields after the fixed ones read back as the standard items.
    EXPECT_EQ(items(), kStandardItems);
}

TEST_F(PhotoTest, NextSerialFollowsTheHighestPostedSerial)
{
    attach("Sample");
    // An empty table gives 1, and after serials 7, 1 and 2 are posted out of order the next is 8:
    // one past the highest, not the count or the last one posted.
    EXPECT_EQ(dm.NextSerial(), 1);
    for (int serial : {7, 1, 2})
        addRecord(serial);
    EXPECT_EQ(dm.NextSerial(), 8);
    // NextSerial leaves the second record cursor TaPhoto2 inactive.
    EXPECT_FALSE(dm.TaPhoto2.Active());

    // A record pending on the record cursor is not seen: two serials asked before a post agree.
    dm.TaPhoto.Insert();
    // The serial is taken while the row is still being inserted; NextSerial sees only posted rows,
    // so asking again still gives 8.
    dm.TaPhoto.FieldByName(kSerialField).setAsInteger(dm.NextSerial());
    EXPECT_EQ(dm.NextSerial(), 8);
    dm.TaPhoto.Post();
    EXPECT_EQ(dm.NextSerial(), 9);
}

TEST_F(PhotoTest, ARegistrationPastThe16BitSerialStoresNothing)
{
    attach("Sample");
    const QByteArray jpeg("\xff\xd8\xff\xe0 picture", 12);
    // 3 << 30 is 3,221,225,472, past the signed 32-bit range, so the size field must hold a large
    // integer.
    constexpr qint64 kThreeGiB = 3LL << 30;
    const auto registerAs = [&](int serial) {
        // The picture row is posted before the record, and both are inside WriteAllOrNothing, so a
        // failure on the record must also undo the picture row already posted.
        dm.WriteAllOrNothing([&] {
            dm.TaGazou.Insert();
            dm.TaGazouIntegerField().setAsInteger(serial);
            dm.TaGazouBlobField().setAsBytes(jpeg);
            dm.TaGazou.Post();
            dm.TaPhoto.Insert();
            dm.TaPhoto.FieldByName(kSerialField).setAsInteger(serial);
            dm.TaPhoto.FieldByName(kPictureTypeField).setAsString("JPEG");
            dm.TaPhoto.FieldByName(kSizeField).setAsLargeInt(kThreeGiB);
            dm.TaPhoto.Post();
        });
    };
    registerAs(32766);
    ASSERT_TRUE(dm.LocatePhoto(32766));
    EXPECT_EQ(dm.TaPhoto.FieldByName(kSizeField).AsLargeInt(), kThreeGiB); // a file's true size
    ASSERT_EQ(dm.NextSerial(), 32767);
    // 32767 is the largest value a signed 16-bit field holds, and it is still accepted.
    registerAs(32767);

    const int serial = dm.NextSerial();
    // NextSerial does not cap its result: it returns 32768, and the refusal comes only from the
    // registration.
    EXPECT_EQ(serial, 32768);
    try {
        registerAs(serial);
        ADD_FAILURE() << "a serial beyond 32767 was taken";
    } catch (const db::DatabaseError &e) {
        // The error names both the serial field and the value that did not fit.
        EXPECT_TRUE(e.message().contains(kSerialField)) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("32768")) << e.message().toStdString();
    }

    // Neither the picture row posted first nor the record stayed, and both cursors stand on
    // stored rows, ready for the next operation.
    EXPECT_EQ(dm.TaGazou.State(), db::DatasetState::Browse);
    EXPECT_EQ(dm.TaPhoto.State(), db::DatasetState::Browse);
    // Only the rows for 32766 and 32767 remain in each table.
    EXPECT_EQ(dm.TaGazou.RecordCount(), 2);
    EXPECT_EQ(dm.TaPhoto.RecordCount(), 2);
    // The picture cursor is not left on a row carrying the refused serial.
    EXPECT_NE(dm.TaGazouIntegerField().AsInteger(), serial);
    // Edit followed by Cancel works only on a real stored row, and NextSerial is unchanged
    // afterwards.
    dm.TaGazou.Edit();
    dm.TaGazou.Cancel();
    EXPECT_EQ(dm.NextSerial(), 32768);
}

TEST_F(PhotoTest, LookupsFindOnlyTheirKey)
{
    attach("Sample");
    for (int serial : {1, 2, 3})
        addRecord(serial);
    // LocatePhoto moves the record cursor onto the matching serial, and returns false for a serial
    // that is not stored.
    EXPECT_TRUE(dm.LocatePhoto(2));
    EXPECT_EQ(dm.TaPhoto.FieldByName(kSerialField).AsInteger(), 2);
    EXPECT_FALSE(dm.LocatePhoto(9));
    EXPECT_TRUE(dm.LocatePhotoKeepIndex(3));
    EXPECT_EQ(dm.TaPhoto.FieldByName(kSerialField).AsInteger(), 3);
    EXPECT_FALSE(dm.CatalogueHasName("sample")); // names keep their letter case

    db::Query q(session);
    // The SQL uses quoted identifiers and a named parameter; with low set to 2, serials 2 and 3
    // match.
    q.setSQL(R"(SELECT * FROM "Sample" WHERE "連番" >= :low)");
    q.setParam("low", 2);
    q.Open();
    q.Last();
    // Counting starts after Last has moved the cursor; the count is still 2, and the cursor then
    // stands on serial 2.
    EXPECT_EQ(TDM::CountQueryRows(q), 2);
    EXPECT_EQ(q.FieldByName(kSerialField).AsInteger(), 2);
}

TEST_F(PhotoTest, CatalogueEntriesAreAddedOnceAndDeletedByTheirExactName)
{
    // A second add under the same name still returns true but changes nothing: the first call's
    // password and its index mode on both remain.
    EXPECT_TRUE(dm.AddCatalogueEntry("Gamma", "first", true));
    EXPECT_TRUE(dm.AddCatalogueEntry("Gamma", "second", false));
    // Adding leaves the catalogue cursor in browse state, not pending.
    EXPECT_EQ(dm.TaIndex.State(), db::DatasetState::Browse);
    ASSERT_TRUE(dm.CatalogueHasName("Gamma"));
    EXPECT_TRUE(dm.TaIndex.FieldByName(kIndexModeField).AsBoolean());
    EXPECT_TRUE(dm.CataloguePasswordMatches("first"));
    // The row found comes back as a value, whatever moves the cursor afterwards.
    dm.AddCatalogueEntry("Plain", {}, false);
    const std::optional<CatalogueEntry> gamma = dm.FindCatalogueEntry("Gamma");
    dm.TaIndex.First();
    ASSERT_TRUE(gamma.has_value());
    EXPECT_TRUE(gamma->hasPassword);
    EXPECT_TRUE(gamma->indexMode);
    const std::optional<CatalogueEntry> plain = dm.FindCatalogueEntry("Plain");
    ASSERT_TRUE(plain.has_value());
    EXPECT_FALSE(plain->hasPassword);
    EXPECT_FALSE(plain->indexMode);
    // Lookup by name is case-sensitive.
    EXPECT_FALSE(dm.FindCatalogueEntry("gamma").has_value());
    dm.DeleteCatalogueEntry("Plain");

    // A name the catalogue lacks deletes nothing, even with a later name in key order.
    dm.AddCatalogueEntry("Alpha", {}, false);
    // Beta lies between Alpha and Gamma, gamma sorts after Gamma, and Zulu sorts after every name,
    // so deleting the nearest key would remove a neighbour; none is removed.
    dm.DeleteCatalogueEntry("Beta");
    dm.DeleteCatalogueEntry("gamma");
    dm.DeleteCatalogueEntry("Zulu");
    // Plain is gone from the earlier delete; the remaining names are listed in key order.
    EXPECT_EQ(catalogueNames(), QStringList({"Alpha", "Gamma", "Sample"}));
    dm.DeleteCatalogueEntry("Alpha");
    EXPECT_EQ(catalogueNames(), QStringList({"Gamma", "Sample"}));

    // A name as long as a table name may be is kept whole, so it is found again.
    const QString longName = QString(40, QChar(u'写'));
    dm.AddCatalogueEntry(longName, {}, false);
    EXPECT_TRUE(dm.CatalogueHasName(longName));
}

TEST_F(PhotoTest, AWriteTheEngineRefusesForAnotherReasonReportsItsError)
{
    dm.CatalogueHasName("Sample"); // the data file exists
    // A short busy timeout makes the locked writes fail quickly instead of waiting.
    session.setBusyTimeout(20);
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open(session.fileOf(kPhotoAlias).toUtf8().constData(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE on a separate sqlite3 connection takes the file's write lock, so writes
    // through the session are refused as busy.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    // A locked file is not taken for a name already catalogued, and no cursor stays pending.
    EXPECT_THROW(dm.AddCatalogueEntry("Locked", {}, false), db::DatabaseError);
    EXPECT_EQ(dm.TaIndex.State(), db::DatasetState::Browse);
    EXPECT_THROW(dm.WriteItem("項目", "A", 10, 1), db::DatabaseError);
    EXPECT_EQ(dm.TaItem.State(), db::DatasetState::Browse);

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // Once the lock is released, the refused entry is absent and the same WriteItem succeeds.
    EXPECT_FALSE(dm.CatalogueHasName("Locked"));
    EXPECT_TRUE(dm.WriteItem("項目", "A", 10, 1));
}

TEST_F(PhotoTest, CataloguePasswordsAreSaltedDigestsAndLegacyTextIsUpgraded)
{
    // Two entries share one password and a third has an empty password.
    dm.AddCatalogueEntry("One", "pass word", false);
    dm.AddCatalogueEntry("Two", "pass word", false);
    dm.AddCatalogueEntry("Open", "", false);
    QStringList stored;
    for (const QString name : {"One", "Two"}) {
        ASSERT_TRUE(dm.CatalogueHasName(name));
        stored << dm.TaIndex.FieldByName(kPasswordField).AsString();
        // The stored value never contains the password's text.
        EXPECT_FALSE(stored.last().contains("pass"));
        EXPECT_TRUE(dm.CataloguePasswordMatches("pass word"));
        EXPECT_FALSE(dm.CataloguePasswordMatches("pass Word"));
    }
    // Equal passwords give different stored values, which shows each entry gets its own salt.
    EXPECT_NE(stored[0], stored[1]);
    ASSERT_TRUE(dm.CatalogueHasName("Open"));
    EXPECT_TRUE(dm.TaIndex.FieldByName(kPasswordField).AsString().isEmpty());

    // An older catalogue's plain text: a wrong entry leaves it, the first match replaces it.
    ASSERT_TRUE(dm.CatalogueHasName("One"));
    dm.TaIndex.Edit();
    // Writing text straight into the password field gives the form an older catalogue stored.
    dm.TaIndex.FieldByName(kPasswordField).setAsString("plain");
    dm.TaIndex.Post();
    EXPECT_FALSE(dm.CataloguePasswordMatches("plai"));
    // A wrong attempt leaves the legacy text as it was.
    EXPECT_EQ(dm.TaIndex.FieldByName(kPasswordField).AsString(), "plain");
    EXPECT_TRUE(dm.CataloguePasswordMatches("plain"));
    // Closing and locating the row again rereads it from the file, so the upgrade is checked as
    // stored, not only in the cursor buffer.
    dm.TaIndex.Close();
    ASSERT_TRUE(dm.CatalogueHasName("One"));
    const QString upgraded = dm.TaIndex.FieldByName(kPasswordField).AsString();
    EXPECT_FALSE(IsLegacyPassword(upgraded));
    EXPECT_TRUE(PasswordMatches(upgraded, "plain"));
    EXPECT_FALSE(PasswordMatches(upgraded, "plai"));
}

TEST_F(PhotoTest, WriteItemAddsOrOverwritesByItemNumber)
{
    EXPECT_TRUE(dm.WriteItem("分類", "A", 20, 1));
    EXPECT_TRUE(dm.WriteItem("日付", "D", 0, 3));
    // Item number 1 already exists, so this overwrites it and returns false; true means a new item
    // was added.
    EXPECT_FALSE(dm.WriteItem("種類", "M", 80, 1));
    // Items come back ordered by item number.
    EXPECT_EQ(items(), QStringList({"1 種類 M 80", "3 日付 D 0"}));
}

TEST_F(PhotoTest, UserFieldDefinitionsFollowTheirLetters)
{
    for (const QString letter : {"a", "X", "", "AA", "d"}) {
        SCOPED_TRACE(letter.toStdString());
        answerer.clear();
        EXPECT_FALSE(dm.AddUserFieldDef("項目", letter, 10));
        // Each refused letter produces exactly one message, recorded by answerer.
        EXPECT_EQ(answerer.texts(), QStringList({"属性エラー"}));
    }
    answerer.clear();

    // Refused definitions are left out of the table; the rest keep their order.
    createDatabase("Custom", {{"文字", "A", 20},
                              {"整数十", "S", 10},
                              {"幅なし", "A", 0},
                              {"連番", "A", 5},
                              {"整数", "S", 0},
                              {"日付", "D", 0},
                              {"メモ", "M", 300}});
    // Refused definitions are dropped without a message: S with width 10, A with width 0, and a
    // second 連番 that clashes with the fixed serial field.
    EXPECT_TRUE(answerer.texts().isEmpty());
    attach("Custom");
    QStringList names;
    for (int i = 0; i < dm.TaPhoto.FieldCount(); ++i)
        names << dm.TaPhoto.Fields(i).FieldName();
    // The five fixed fields come first, then the accepted user fields in the order given.
    EXPECT_EQ(names, QStringList({"連番", "画像種別", "サイズ", "パスワード", "更新日", "文字", "整数", "日付", "メモ"}));
    EXPECT_EQ(dm.TaPhoto.FieldByName("文字").Size(), 20);
    // The letter D gives a date-typed field.
    EXPECT_EQ(dm.TaPhoto.FieldByName("日付").DataType(), db::FieldType::Date);

    // Read back, a field made from "D" has the empty letter.
    dm.LoadItemsFromTable();
    // Item numbers are positions among the accepted fields, 1 to 4, not positions in the list
    // passed to createDatabase.
    EXPECT_EQ(items(), QStringList({"1 文字 A 20", "2 整数 S 0", "3 日付  0", "4 メモ M 300"}));
}

TEST_F(PhotoTest, ATableOfOnlyTheFixedFieldsGivesNoItems)
{
    createDatabase("Bare", {});
    attach("Bare");
    dm.LoadItemsFromTable();
    // With only the fixed fields, the item list is empty rather than holding placeholder rows.
    EXPECT_TRUE(items().isEmpty());
}

TEST_F(PhotoTest, StandardItemsAreTheLeadingPhotoRowsOfTheItemSet)
{
    // An extra item 9 in the item table does not change what LoadStandardItems produces.
    dm.WriteItem("残り", "A", 5, 9);
    EXPECT_TRUE(dm.LoadStandardItems());
    EXPECT_EQ(items(), kStandardItems);
    // LoadStandardItems leaves the item model table closed.
    EXPECT_FALSE(dm.TaItemModel.Active());

    const auto shipItemSet = [&](const QList<std::pair<QString, int>> &rows) {
        db::Table &model = dm.TaItemModel;
        // The table is emptied first, so each shipped set replaces the previous one.
        model.EmptyTable();
        model.Open();
        for (const auto &[set, no] : rows) {
            model.Append();
            model.FieldByName(kNameField).setAsString(set);
            model.FieldByName(kItemNoField).setAsInteger(no);
            model.FieldByName(kItemNameField).setAsString(QStringLiteral("項目%1").arg(no));
            model.FieldByName(kLetterField).setAsString("A");
            model.FieldByName(kWidthField).setAsInteger(10);
            model.Post();
        }
        model.Close();
    };
    shipItemSet({{"_Photo", 0}, {"_Photo", 2}, {"Other", 3}, {"_Photo", 4}});
    EXPECT_TRUE(dm.LoadStandardItems());
    // Reading stops at the first row of another set, so item 4 is left out, and the item numbered
    // 0 does not appear.
    EXPECT_EQ(items(), QStringList({"2 項目2 A 10"}));

    shipItemSet({{"Other", 1}, {"_Photo", 2}});
    // A set whose first row is not a _Photo row gives no items and returns false.
    EXPECT_FALSE(dm.LoadStandardItems());
    EXPECT_TRUE(items().isEmpty());
}

TEST_F(PhotoTest, HostileNamesAreOnlyNames)
{
    const QStringList hostile{R"(q"uote)", R"(x"; DROP TABLE "_ITEM)", "a]b", "'; DELETE FROM \"_INDEX\"; --"};
    for (const QString &name : hostile) {
        SCOPED_TRACE(name.toStdString());
        createDatabase(name, {{name, "A", 10}});
        ASSERT_TRUE(dm.CatalogueHasName(name));
        attach(name);
        // Each name gets a working record table, whose first registered serial is 1.
        dm.WriteAllOrNothing([&] { addRecord(dm.NextSerial()); });
        EXPECT_EQ(dm.NextSerial(), 2);
        dm.LoadItemsFromTable();
        // A user field may carry the same hostile text as its table's name.
        EXPECT_EQ(items(), QStringList({QStringLiteral("1 %1 A 10").arg(name)}));
    }
    for (const QString &name : hostile) {
        dm.DeleteCatalogueEntry(name);
        EXPECT_FALSE(dm.CatalogueHasName(name));
    }
    // Deleting the entries removes only catalogue rows, leaving the sample entry.
    EXPECT_EQ(catalogueNames(), QStringList({"Sample"}));
    const QStringList tables = session.database(kPhotoAlias).tableNames();
    for (const QString &name : hostile) {
        // Both the record table and its picture table stay in the file after their catalogue entry
        // goes, and _ITEM survives the name that spells a drop of it.
        EXPECT_TRUE(tables.contains(name));
        EXPECT_TRUE(tables.contains(PictureTableName(name)));
    }
    EXPECT_TRUE(tables.contains("_ITEM"));
    attach("Sample");
    // The standard items still load once the hostile names have been used.
    EXPECT_TRUE(dm.LoadStandardItems());
    EXPECT_EQ(items(), kStandardItems);
}
