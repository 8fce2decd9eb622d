/*
 * Drives DatabaseSetupPages, built over the same pages, tab controls and data module as the
 * fixture, through creating, deleting and password-protecting databases and through editing item
 * lists. The helpers stand in for user actions: create types a name and clicks ButtonNew,
 * deleteNamed types a name and queues an OK for the confirmation, and setPassword checks the
 * password box, types and clicks ButtonSettei. Results are read from the recorded message boxes,
 * the status bar, the catalogue, and whether tables exist in the session.
 */
#include "tests/database/pages/PagesFixture.h"

#include "database/pages/DatabaseSetupPages.h"
#include "kit/MsgBtn.h"
#include "platform/ui/RadioGroup.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>

using namespace database;

namespace {

const QString kPassword = QStringLiteral("s3cret-word");
const QString kNoSuchDatabase = QStringLiteral("データベース該当なし");

class SetupPagesTest : public PagesTest {
protected:
    // Sets radio item 1 and then calls RadioKoumokuClick itself, as a click would, so that the
    // user-layout group is shown.
    void chooseUserLayout()
    {
        setup.RadioKoumoku->setItemIndex(1);
        setup.RadioKoumokuClick();
    }

    void create(const QString &name)
    {
        tab.EditDBName->setText(name);
        setup.ButtonNew->click();
    }

    // "DB削除" answered OK.
    void deleteNamed(const QString &name)
    {
        tab.EditDBName->setText(name);
        // Queued before the click, so the confirmation asked during the click finds its answer.
        answerer.queue(ui::IDOK);
        setup.MsgBitBtn4->click();
    }

    // Looks up a table by name under the photo alias without opening it; it serves record tables
    // and their "_" picture tables alike.
    bool tableExists(const QString &name) { return db::Table(session, name, kPhotoAlias).Exists(); }

    void setPassword(const QString &text)
    {
        pages.CheckPassword->setChecked(true);
        pages.EditPassword->setText(text);
        pages.ButtonSettei->click();
    }

    // Built from the same pages, controls, status bar, messages and data module as the fixture, so
    // both act on one set of tables; the base fixture's members are constructed before it.
    DatabaseSetupPages setup{pages, tab.controls(), STB, messages, dm, photo, session.database(kPhotoAlias)};
};

TEST_F(SetupPagesTest, AStandardCreationWithATypedPasswordOpensTheNewDatabaseWithoutAPrompt)
{
    // Radio item 1 is index mode, which the IndexMode() check after creation confirms.
    pages.RadioHokan->setItemIndex(1);
    pages.CheckPassword->setChecked(true);
    pages.EditPassword->setText(kPassword);
    create("Trip");

    EXPECT_EQ(answerer.texts(), QStringList{"新規ＤＢセットアップ完了"});
    EXPECT_EQ(modals.shown(), 0);
    EXPECT_EQ(photo.OpenDatabaseName(), "Trip");
    EXPECT_TRUE(photo.IndexMode());
    EXPECT_TRUE(photo.RecordPageReady());
    // A standard creation puts 分類 in slot 8.
    EXPECT_EQ(slot(8), "分類");
    EXPECT_EQ(tab.PagePhoto->currentWidget(), tab.pages[0]);

    // Trip already has kPassword, so setting a different password on it is refused with a box and
    // leaves the status line empty.
    answerer.clear();
    tab.EditDBName->setText("Trip");
    setPassword("another");
    EXPECT_EQ(answerer.texts(), QStringList{"パスワードが違います"});
    EXPECT_EQ(stb(), "");
}

TEST_F(SetupPagesTest, ARefusedNameCreatesNothingAndLeavesTheRecordPageOff)
{
    create("_Trip");
    // _Trip is refused with one box: no table is made and the record page stays off.
    EXPECT_EQ(answerer.texts(), QStringList{"ＤＢ名称不正"});
    EXPECT_FALSE(photo.RecordPageReady());
    EXPECT_FALSE(tableExists("_Trip"));
}

TEST_F(SetupPagesTest, TheUserLayoutCopiesTheItemsOfTheDatabaseOpenedSince)
{
    chooseUserLayout();
    EXPECT_FALSE(setup.GroupKoumoku->isHidden());
    EXPECT_FALSE(setup.ButtonCancelKoumoku->isEnabled());
    // The user layout starts from the four standard items, with its group shown and its cancel
    // button disabled.
    EXPECT_EQ(items().size(), 4);

    // With Three open, creating Copy takes Three's items: F1 to F3 fill slots 8 to 10, and slot 11
    // stays empty.
    makeDatabase("Three", 3);
    ASSERT_TRUE(pages.SwitchDatabase("Three"));
    create("Copy");
    EXPECT_EQ(answerer.texts(), QStringList{"新規ＤＢセットアップ完了"});
    EXPECT_EQ(slot(8), "F1");
    EXPECT_EQ(slot(10), "F3");
    EXPECT_EQ(slot(11), "");

    // A date field made from "D" reads back with no letter, so its layout cannot be copied.
    answerer.clear();
    createDatabase("Dated", {{"撮影日", "D", 0}});
    ASSERT_TRUE(pages.SwitchDatabase("Dated"));
    create("Copy2");
    EXPECT_EQ(answerer.texts(), QStringList{"属性エラー"});
    // The refused copy leaves neither a table nor a catalogue entry.
    EXPECT_FALSE(tableExists("Copy2"));
    EXPECT_FALSE(dm.CatalogueHasName("Copy2"));

    // Button11 resets the form: the name box is emptied, the standard layout is selected and the
    // group is hidden.
    setup.Button11->click();
    EXPECT_EQ(tab.EditDBName->text(), "");
    EXPECT_EQ(setup.RadioKoumoku->ItemIndex(), 0);
    EXPECT_TRUE(setup.GroupKoumoku->isHidden());
}

TEST_F(SetupPagesTest, DeletingTheOpenProtectedDatabaseAsksForItsPasswordAndRemovesEverything)
{
    makeDatabase("Locked", 2, kPassword);
    // The password is typed into the main entry first, so the switch opens without a prompt;
    // deleting still asks for it.
    pages.EditPassword->setText(kPassword);
    ASSERT_TRUE(pages.SwitchDatabase("Locked"));
    ASSERT_EQ(modals.shown(), 0);

    // Cancelling the prompt deletes nothing.
    modals.queue(cancelPrompt());
    deleteNamed("Locked");
    // The confirmation comes first, then the not-found message for the cancelled prompt.
    EXPECT_EQ(answerer.texts(), QStringList({"データベース削除 ＯＫ？", kNoSuchDatabase}));
    EXPECT_TRUE(tableExists("Locked"));
    EXPECT_TRUE(dm.CatalogueHasName("Locked"));

    answerer.clear();
    // With the right password, both tables and the catalogue entry go, and every cursor on the
    // deleted open database is closed.
    modals.queue(typePassword(kPassword));
    deleteNamed("Locked");
    EXPECT_TRUE(modals.allAnswered());
    EXPECT_EQ(answerer.texts(), QStringList({"データベース削除 ＯＫ？", "削除完了"}));
    EXPECT_FALSE(tableExists("Locked"));
    EXPECT_FALSE(tableExists("Locked_"));
    EXPECT_EQ(catalogueNames(), QStringList{"Sample"});
    EXPECT_FALSE(dm.TaPhoto.Active());
    EXPECT_FALSE(dm.TaGazou.Active());
    EXPECT_FALSE(dm.TaItem.Active());
}

TEST_F(SetupPagesTest, DeletingAnotherDatabaseLeavesNoneOpenAndRefusalsDeleteNothing)
{
    makeDatabase("Other", 1);
    pages.InitPhotoTabs("Sample");
    ASSERT_TRUE(photo.DatabaseChosen());
    // Deleting a database other than the open one still closes the open tables and clears
    // DatabaseChosen.
    deleteNamed("Other");
    EXPECT_EQ(answerer.texts().last(), "削除完了");
    EXPECT_FALSE(dm.TaPhoto.Active());
    EXPECT_FALSE(photo.DatabaseChosen()) << "registering would reach the deleted tables";
    EXPECT_TRUE(tableExists("Sample"));

    // Three refusals: no name, an unknown name, and Sample with its confirmation cancelled; each
    // must show exactly the listed boxes and delete nothing.
    const struct {
        QString name;
        int answer;
        QStringList shown;
    } refusals[] = {
        {"", ui::IDOK, {"データベース削除 ＯＫ？", "データベース名称を指定してください"}},
        {"Nowhere", ui::IDOK, {"データベース削除 ＯＫ？", kNoSuchDatabase}},
        {"Sample", ui::IDCANCEL, {"データベース削除 ＯＫ？"}},
    };
    for (const auto &r : refusals) {
        answerer.clear();
        tab.EditDBName->setText(r.name);
        answerer.queue(r.answer);
        setup.MsgBitBtn4->click();
        EXPECT_EQ(answerer.texts(), r.shown) << r.name.toStdString();
    }
    EXPECT_TRUE(tableExists("Sample"));
    EXPECT_EQ(catalogueNames(), QStringList{"Sample"});
}

TEST_F(SetupPagesTest, ThePasswordGroupSetsThePasswordOfTheNamedDatabase)
{
    pages.CheckPassword->setChecked(true);
    EXPECT_FALSE(pages.LabelPass->isHidden());
    EXPECT_FALSE(pages.ButtonSettei->isHidden());
    // With the entry empty, the button refuses with a box.
    pages.ButtonSettei->click();
    EXPECT_EQ(answerer.texts(), QStringList{"パスワード未設定"});

    // Not open: the name decides.
    makeDatabase("Other", 1);
    tab.EditDBName->setText("Other");
    setPassword(kPassword);
    EXPECT_EQ(stb(), "パスワード設定完了");
    ASSERT_TRUE(dm.CatalogueHasName("Other"));
    EXPECT_TRUE(dm.CataloguePasswordMatches(kPassword));
    EXPECT_TRUE(photo.OpenDatabaseName().isEmpty());

    // Unchecking empties the entry and hides both the label and the button again.
    pages.CheckPassword->setChecked(false);
    EXPECT_EQ(pages.EditPassword->text(), "");
    EXPECT_TRUE(pages.LabelPass->isHidden());
    EXPECT_TRUE(pages.ButtonSettei->isHidden());
}

TEST_F(SetupPagesTest, UpdatingAnItemListPostsItsRowCancelsATakenNumberAndNeverRenamesTheTable)
{
    chooseUserLayout();
    const QStringList standard = items();
    // The new row repeats item number 1, which the standard list already has. ButtonKoushin then
    // leaves browse state, the list unchanged and no box.
    dm.TaItem.Insert();
    dm.TaItem.FieldByName(kItemNoField).setAsInteger(1);
    dm.TaItem.FieldByName(kItemNameField).setAsString("重複");
    setup.ButtonKoushin->click();
    EXPECT_EQ(stb(), "項目設定完了...  「ＤＢ新規」でＤＢが作成できます");
    EXPECT_EQ(dm.TaItem.State(), db::DatasetState::Browse);
    EXPECT_EQ(items(), standard);
    EXPECT_TRUE(answerer.asked().isEmpty());

    makeDatabase("Three", 3);
    ASSERT_TRUE(pages.SwitchDatabase("Three"));
    // With Three open, renaming item 1 and clicking Button16 stores the new name in the list, but
    // the record table's first user field and slot 8 both stay F1.
    ASSERT_TRUE(dm.TaItem.FindKey({1}));
    dm.TaItem.Edit();
    dm.TaItem.FieldByName(kItemNameField).setAsString("改名");
    setup.Button16->click();
    EXPECT_EQ(items().first(), "1 改名 A 8");
    EXPECT_EQ(slot(8), "F1");
    EXPECT_EQ(dm.TaPhoto.fieldDef(kFixedFieldCount).name, "F1");
}

TEST_F(SetupPagesTest, CancelTakesBackANameTypedIntoTheItemListAndLeavesTheRecordAlone)
{
    makeDatabase("Three", 3);
    ASSERT_TRUE(pages.SwitchDatabase("Three"));
    // A posted record with serial 5 shows that cancelling the item edit leaves the record cursor
    // alone.
    dm.TaPhoto.Insert();
    dm.TaPhoto.FieldByName(kSerialField).setAsInteger(5);
    dm.TaPhoto.Post();
    // Reads the names back through a fresh table on _ITEM.DB, so they show what is stored rather
    // than what the grid holds.
    const auto storedNames = [this] {
        db::Table stored(session, "_ITEM.DB", kPhotoAlias);
        stored.Open();
        QStringList names;
        for (stored.First(); !stored.Eof(); stored.Next())
            names << stored.FieldByName(kItemNameField).AsString();
        return names;
    };
    QCoreApplication::processEvents(); // the grid takes in the items the open loaded
    QAbstractItemModel &grid = *setup.DBGrid1->model();
    // Row 0, column 1 is the name of the first item.
    const QModelIndex first = grid.index(0, 1);

    // What is typed shows in the grid and waits there; ｷｬﾝｾﾙ takes it back.
    ASSERT_TRUE(grid.setData(first, "改名"));
    EXPECT_EQ(grid.data(first).toString(), "改名");
    EXPECT_EQ(storedNames(), QStringList({"F1", "F2", "F3"}));
    setup.ButtonCancelKmk->click();
    EXPECT_EQ(grid.data(first).toString(), "F1");
    EXPECT_EQ(dm.TaItem.State(), db::DatasetState::Browse);
    EXPECT_EQ(storedNames(), QStringList({"F1", "F2", "F3"}));
    EXPECT_EQ(dm.TaPhoto.State(), db::DatasetState::Browse);
    EXPECT_EQ(dm.TaPhoto.FieldByName(kSerialField).AsInteger(), 5);

    // 更新(&U) stores what was typed.
    ASSERT_TRUE(grid.setData(first, "改名"));
    // Typed again and stored with Button16, so the stored list and the grid both show the new
    // name.
    setup.Button16->click();
    EXPECT_EQ(storedNames(), QStringList({"改名", "F2", "F3"}));
    EXPECT_EQ(grid.data(first).toString(), "改名");
    EXPECT_TRUE(answerer.asked().isEmpty());
}

} // namespace
