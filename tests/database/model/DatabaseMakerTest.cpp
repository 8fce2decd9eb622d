#include "tests/database/model/PhotoFixture.h"

#include "database/model/DatabaseMaker.h"
#include "platform/db/DatabaseError.h"

using namespace database;

namespace {

class MakerTest : public PhotoTest {
protected:
    bool tableExists(const QString &name) { return db::Table(session, name, kPhotoAlias).Exists(); }

    void writeItems(const QList<ItemSpec> &specs)
    {
        dm.EmptyItemList();
        int itemNo = 0;
        for (const ItemSpec &item : specs)
            dm.WriteItem(item.name, item.letter, item.width, ++itemNo);
    }

    QStringList fieldsOf(const QString &table)
    {
        db::Table record(session, table, kPhotoAlias);
        record.Open();
        return describe(record.fieldDefs());
    }

    QStringList statuses;
    DatabaseMaker maker{dm, [this](const QString &text) { messages.show(text); },
                        [this](const QString &text) { statuses << text; }};
};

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
        answerer.clear();
        EXPECT_FALSE(maker.CheckDatabaseName(c.name)) << c.name.toStdString();
        EXPECT_EQ(answerer.texts(), QStringList{c.refusal}) << c.name.toStdString();
    }
    answerer.clear();
    EXPECT_TRUE(maker.CheckDatabaseName("Trip 2026"));
    EXPECT_TRUE(answerer.texts().isEmpty());
}

TEST_F(MakerTest, TheStandardLayoutCopiesThePhotoLayoutAndCataloguesTheDatabase)
{
    ASSERT_TRUE(maker.CreateDatabase({"Trip", RecordLayout::Standard, "secret", true}));
    EXPECT_TRUE(answerer.texts().isEmpty());

    EXPECT_EQ(fieldsOf("Trip"), fieldsOf(kStandardLayoutTable));
    attach("Trip");
    ASSERT_NE(dm.TaPhoto.indexDefs().Find(kSerialIndex), nullptr);
    EXPECT_TRUE(dm.TaPhoto.indexDefs().Find(kSerialIndex)->primary);
    db::FieldDefs picture;
    db::IndexDefs pictureIndexes;
    DefinePictureTable(picture, pictureIndexes);
    EXPECT_EQ(describe(dm.TaGazou.fieldDefs()), describe(picture));

    ASSERT_TRUE(dm.CatalogueHasName("Trip"));
    EXPECT_TRUE(dm.TaIndex.FieldByName(kIndexModeField).AsBoolean());
    EXPECT_NE(dm.TaIndex.FieldByName(kPasswordField).AsString(), "secret");
    EXPECT_TRUE(dm.CataloguePasswordMatches("secret"));
    EXPECT_EQ(items().size(), 4);
}

TEST_F(MakerTest, TheUserLayoutTakesTheItemListInItemOrderAndLeavesOutRefusedFields)
{
    writeItems({{"撮影者", "A", 30}, {"枚数", "S", 10}, {"撮影日", "D", 0}, {"メモ", "M", 100}});
    ASSERT_TRUE(maker.CreateDatabase({"Mine", RecordLayout::User, {}, false}));
    EXPECT_EQ(statuses, QStringList{"テーブル項目 更新完了"});

    db::FieldDefs expected;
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
    dm.TaItemModel.EmptyTable();
    EXPECT_FALSE(maker.CreateDatabase({"Trip", RecordLayout::Standard, {}, false}));
    EXPECT_EQ(answerer.texts(), QStringList{"Model DB Not Found"});
    EXPECT_TRUE(tableExists("Trip"));
    EXPECT_TRUE(tableExists(PictureTableName("Trip")));
    EXPECT_FALSE(dm.CatalogueHasName("Trip"));

    ASSERT_TRUE(maker.CheckDatabaseName("Trip"));
    writeItems({{"分類", "A", 20}});
    ASSERT_TRUE(maker.CreateDatabase({"Trip", RecordLayout::User, {}, false}));
    EXPECT_EQ(fieldsOf("Trip").size(), kFixedFieldCount + 1);
    EXPECT_TRUE(dm.CatalogueHasName("Trip"));
}

TEST_F(MakerTest, DeletingDropsBothTablesAndTheCatalogueRowOfNamesThatNeedQuoting)
{
    const QString name = QStringLiteral("a'b\"; DROP TABLE Sample --");
    ASSERT_TRUE(maker.CheckDatabaseName(name));
    ASSERT_TRUE(maker.CreateDatabase({name, RecordLayout::Standard, {}, false}));
    attach(name);
    addRecord(1);

    maker.DeleteDatabase(name);
    EXPECT_FALSE(tableExists(name));
    EXPECT_FALSE(tableExists(PictureTableName(name)));
    EXPECT_FALSE(dm.CatalogueHasName(name));
    EXPECT_FALSE(dm.TaPhoto.Active());
    EXPECT_FALSE(dm.TaGazou.Active());
    EXPECT_FALSE(dm.TaItem.Active());
    EXPECT_TRUE(tableExists("Sample"));
    EXPECT_EQ(catalogueNames(), QStringList{"Sample"});
}

TEST_F(MakerTest, APasswordIsStoredOnceAndThenOnlyConfirmed)
{
    EXPECT_FALSE(maker.SetOrCheckPassword({}, "pw"));
    EXPECT_FALSE(maker.SetOrCheckPassword("Nowhere", "pw"));
    EXPECT_EQ(answerer.texts(), QStringList({"データベース未設定", "データベース該当なし"}));

    answerer.clear();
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
