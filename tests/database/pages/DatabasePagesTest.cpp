/*
 * Drives DatabasePages::SwitchDatabase, InitPhotoTabs and the database list on the PagesTest
 * fixture, then checks what each leaves behind: which record and picture tables are open, the
 * storage-mode labels and radio groups, the item-name slots, the log lines, the status bar and the
 * message boxes asked. Databases are built with makeDatabase, so each one has user fields F1..Fn
 * and its own catalogue entry. Most cases first switch to the Sample database, so a failed switch
 * has open tables it must leave alone. Modal windows are answered ahead of time by queueing
 * answers on modals, and answerer records every message box.
 */
#include "tests/database/pages/PagesFixture.h"

#include "platform/db/DatabaseError.h"
#include "platform/settings/IniFile.h"
#include "platform/ui/RadioGroup.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>

using database::PhotoDatabase;

namespace {

// Message text expected whenever a switch refuses a name; it is compared whole against
// answerer.texts().
const QString kNoSuchDatabase = QStringLiteral("データベース該当なし");
// Password given to protected test databases; the prompt test also checks that it never reaches
// the log, the status bar or the settings file.
const QString kPassword = QStringLiteral("s3cret-word");

class DatabasePagesTest : public PagesTest {
protected:
    // Checks that the model and all four controls agree: IndexMode true means radio item 1 and
    // 索引方式, false means item 0 and 取込方式. A switch that updates only one of the two labels or radio
    // groups fails here.
    void expectMode(bool indexMode)
    {
        const int item = indexMode ? 1 : 0;
        const QString word = indexMode ? "索引方式" : "取込方式";
        EXPECT_EQ(photo.IndexMode(), indexMode);
        EXPECT_EQ(pages.LabelHokan->text(), word);
        EXPECT_EQ(pages.LabelHokan2->text(), word);
        EXPECT_EQ(pages.RadioHokan->ItemIndex(), item);
        EXPECT_EQ(pages.RadioHokanDisp->ItemIndex(), item);
    }

    // The database whose tables the record and picture cursors are open on.
    void expectOpenTables(const QString &name)
    {
        EXPECT_TRUE(dm.TaPhoto.Active());
        EXPECT_TRUE(dm.TaGazou.Active());
        EXPECT_EQ(dm.TaPhoto.TableName(), name);
        // A database's picture table has its name plus a trailing underscore, so "Sample" pairs
        // with "Sample_".
        EXPECT_EQ(dm.TaGazou.TableName(), name + "_");
        EXPECT_EQ(photo.OpenDatabaseName(), name);
    }

    // Opens the item table first so that the count works whether or not the switch left it open;
    // the count is the number of item definitions loaded, e.g. 4 for Sample and 2 for a database
    // made with two user fields.
    int itemRows()
    {
        dm.TaItem.Open();
        return dm.TaItem.RecordCount();
    }
};

TEST_F(DatabasePagesTest, ASwitchOpensBothTablesWithTheModeTheLabelsAndTheItemList)
{
    // Index is made in index mode with two user fields, so switching to it must flip every mode
    // control and leave two item rows.
    makeDatabase("Index", 2, {}, true);
    ASSERT_TRUE(pages.SwitchDatabase("Sample"));
    expectOpenTables("Sample");
    expectMode(false);
    EXPECT_EQ(slot(PhotoDatabase::kPathSlot), "ファイル名");
    EXPECT_EQ(itemRows(), 4);
    EXPECT_TRUE(!pages.GroupKoumokuCopy->isHidden());

    // Only the lines logged by the next switch are compared: a DBEdit3 line, then one line per
    // user field, then DBEdit3 again.
    log.normal.clear();
    QSignalSpy bound(&pages, &database::DatabasePages::userFieldsBound);
    ASSERT_TRUE(pages.SwitchDatabase("Index"));
    expectOpenTables("Index");
    expectMode(true);
    EXPECT_EQ(stb(), "Index");
    EXPECT_EQ(itemRows(), 2);
    // The second record cursor stays closed through a switch.
    EXPECT_FALSE(dm.TaPhoto2.Active());
    EXPECT_EQ(log.normal, QStringList({"DBEdit3  :", "0 F1", "1 F2", "DBEdit3  :"}));
    // One switch emits userFieldsBound twice, first with false and then with true.
    ASSERT_EQ(bound.count(), 2);
    EXPECT_FALSE(bound[0][0].toBool());
    EXPECT_TRUE(bound[1][0].toBool());

    // Views on the cursors hear of the switch around it: before the old tables close, once
    // the new ones are open.
    QStringList heard;
    // Each handler records the signal's name together with the table TaPhoto is on when it fires,
    // so the order shows that Index was still open at tablesDetached and that Sample was open at
    // databaseOpened and tablesReady.
    const auto hear = [&](const char *what) {
        return [&heard, what, this] { heard << QStringLiteral("%1 %2").arg(what, dm.TaPhoto.TableName()); };
    };
    QObject::connect(&pages, &database::DatabasePages::tablesDetached, hear("detached"));
    QObject::connect(&pages, &database::DatabasePages::databaseOpened, hear("opened"));
    QObject::connect(&pages, &database::DatabasePages::tablesReady, hear("ready"));
    ASSERT_TRUE(pages.SwitchDatabase("Sample"));
    EXPECT_EQ(heard, QStringList({"detached Index", "opened Sample", "ready Sample"}));
    expectMode(false);
    // None of the three switches may ask a box; if one does, the texts of the boxes are printed.
    EXPECT_TRUE(answerer.asked().isEmpty()) << answerer.texts().join('\n').toStdString();
}

TEST_F(DatabasePagesTest, UserFieldsFillTheSlotsUpToSixteenAndLogTheFirstFour)
{
    // userFields is how many F-fields the database gets, bound is how many of them land in slots,
    // and logged is what the switch logs; with twenty fields only sixteen are bound and only four
    // are logged.
    struct Case {
        int userFields;
        int bound;
        QStringList logged;
    } cases[] = {
        {0, 0, {"DBEdit3  :", "DBEdit3  :"}},
        {2, 2, {"DBEdit3  :", "0 F1", "1 F2", "DBEdit3  :"}},
        {20, 16, {"DBEdit3  :", "0 F1", "1 F2", "2 F3", "3 F4", "DBEdit3  :F3"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.userFields);
        const QString name = QStringLiteral("Fields%1").arg(c.userFields);
        makeDatabase(name, c.userFields);
        log.normal.clear();
        ASSERT_TRUE(pages.SwitchDatabase(name));
        // Walks all 26 slots and expects only slots 8 to 23, which are sixteen slots, to hold a
        // field, and only while that field exists. With kFirstUserFieldSlot at 8, as the slot(8)
        // == "F1" checks elsewhere expect, 20 fields put F1 through F16 into slots 8 through 23
        // and leave F17 to F20 with no slot.
        for (int n = 0; n < 26; ++n) {
            const int field = n - PhotoDatabase::kFirstUserFieldSlot + 1;
            const bool filled = n >= 8 && n <= 23 && field <= c.bound;
            EXPECT_EQ(slot(n), filled ? QStringLiteral("F%1").arg(field) : QString()) << "slot " << n;
        }
        EXPECT_EQ(log.normal, c.logged);
        // The item table still holds every field made, twenty in the last case, even though only
        // sixteen are bound.
        EXPECT_EQ(itemRows(), c.userFields);
    }
}

// Every failed switch says so once and leaves the bindings empty; the tables open before stay
// open, with the state of their database.
TEST_F(DatabasePagesTest, ANameThatIsNotCataloguedOrWhoseTablesAreMissingLeavesTheOpenDatabase)
{
    makeDatabase("Index", 2, {}, true);
    makeDatabase("NoPictures", 2);
    // Drops only the picture table, so NoPictures keeps its record table but loses its "_" table.
    db::Table(session, "NoPictures_", database::kPhotoAlias).DeleteTable();
    dm.AddCatalogueEntry("Ghost", {}, true);

    // An empty name and an unknown name are refused with the one message; Ghost is catalogued with
    // no tables and NoPictures has lost its picture table, so switching to either throws
    // db::DatabaseError.
    struct Case {
        QString name;
        bool engineError;
    } cases[] = {{"", false}, {"Unknown", false}, {"Ghost", true}, {"NoPictures", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // Each case starts with Index open, so the checks that follow show that the failed switch
        // kept Index's tables and its index mode.
        ASSERT_TRUE(pages.SwitchDatabase("Index"));
        answerer.clear();
        if (c.engineError)
            EXPECT_THROW(pages.SwitchDatabase(c.name), db::DatabaseError);
        else {
            EXPECT_FALSE(pages.SwitchDatabase(c.name));
            EXPECT_EQ(answerer.texts(), QStringList{kNoSuchDatabase});
        }
        expectOpenTables("Index");
        expectMode(true);
        // Index would put F1 here, so this empty slot shows that the failure cleared the bindings
        // rather than keeping Index's.
        EXPECT_EQ(slot(PhotoDatabase::kFirstUserFieldSlot), "");
    }
}

TEST_F(DatabasePagesTest, ARecordTableOfAnUnexpectedLayoutOpensWithTheFieldsItHas)
{
    // Fewer fields than the fixed ones, and a serial that is text.
    dm.TaUser.setTableName("Odd");
    dm.TaUser.fieldDefs().Clear();
    dm.TaUser.indexDefs().Clear();
    dm.TaUser.fieldDefs().Add(database::kSerialField, db::FieldType::String, 10, true);
    dm.TaUser.fieldDefs().Add("メモ", db::FieldType::Memo, 0, false);
    dm.TaUser.CreateTable();
    // The picture table gets the standard layout from DefinePictureTable, so only the record table
    // is unusual.
    dm.TaModelGazou.setTableName("Odd_");
    dm.TaModelGazou.fieldDefs().Clear();
    dm.TaModelGazou.indexDefs().Clear();
    database::DefinePictureTable(dm.TaModelGazou.fieldDefs(), dm.TaModelGazou.indexDefs());
    dm.TaModelGazou.CreateTable();
    // Catalogued with no password and not in index mode.
    dm.AddCatalogueEntry("Odd", {}, false);

    ASSERT_TRUE(pages.SwitchDatabase("Odd"));
    expectOpenTables("Odd");
    // None of the sixteen user-field slots is bound and no items load, yet the switch still
    // succeeds.
    for (int n = 8; n <= 23; ++n)
        EXPECT_EQ(slot(n), "");
    EXPECT_EQ(itemRows(), 0);
}

// Names with quotes, SQL-like text, path separators, spaces and brackets must each open the tables
// made under exactly that name.
TEST_F(DatabasePagesTest, HostileNamesOpenTheirOwnTablesAndNothingElse)
{
    const QStringList names{"O'Brien \"quoted\"", "x\"; DROP TABLE \"_INDEX.DB\"; --", "../../etc/passwd",
                            "名前 と 空白", "a]b[c`d"};
    for (const QString &name : names)
        makeDatabase(name, 1);
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(pages.SwitchDatabase(name));
        expectOpenTables(name);
        EXPECT_EQ(slot(8), "F1");
    }
    // The catalogue holds the five new names plus Sample, so no name added, replaced or removed
    // another entry.
    EXPECT_EQ(catalogueNames().size(), names.size() + 1);
    // The path-like name must not have made a file outside the scratch folder.
    EXPECT_FALSE(QFile::exists(dir.path() + "/../../etc/passwd.sqlite"));
    // Taken literally this text matches no entry, so it is refused with the one message.
    EXPECT_FALSE(pages.SwitchDatabase("Sample' OR '1'='1"));
    EXPECT_EQ(answerer.texts(), QStringList{kNoSuchDatabase});
}

// A protected database asks with a new prompt until the password matches or the user
// cancels; the password never shows anywhere else.
TEST_F(DatabasePagesTest, AProtectedDatabaseAsksUntilItsPasswordOrACancel)
{
    makeDatabase("Locked", 2, kPassword);
    struct Case {
        const char *name;
        QList<support::ModalDriver::Answer> answers;
        bool opened;
        QStringList statusSeen; // the prompt's status line as each showing met it
    } cases[] = {
        {"right", {typePassword(kPassword)}, true, {""}},
        {"wrong, then right", {typePassword("guess"), typePassword(kPassword)}, true, {"", "パスワード・エラー"}},
        {"cancelled", {cancelPrompt()}, false, {""}},
        {"wrong, then cancelled", {typePassword("guess"), cancelPrompt()}, false, {"", "パスワード・エラー"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(pages.SwitchDatabase("Sample"));
        answerer.clear();
        log.normal.clear();
        QStringList statusSeen;
        // Each queued answer first records the prompt's status line as shown and then answers.
        // After a wrong password the second showing meets パスワード・エラー, while the first showing is
        // always empty.
        for (const support::ModalDriver::Answer &answer : c.answers)
            modals.queue([&statusSeen, answer](QDialog &shown) {
                statusSeen << dynamic_cast<database::TFormPassword &>(shown).StatusText();
                answer(shown);
            });
        // Every queued answer must be used, so the prompt is shown exactly as many times as the
        // case lists answers.
        EXPECT_EQ(pages.SwitchDatabase("Locked"), c.opened);
        EXPECT_TRUE(modals.allAnswered());
        EXPECT_EQ(statusSeen, c.statusSeen);
        if (c.opened) {
            expectOpenTables("Locked");
            EXPECT_TRUE(answerer.asked().isEmpty());
        } else {
            // A refused protected database counts as not found: Sample's tables stay open, but its
            // slots and item rows are empty.
            expectOpenTables("Sample");
            EXPECT_EQ(answerer.texts(), QStringList{kNoSuchDatabase});
            EXPECT_EQ(slot(8), "");
            EXPECT_EQ(itemRows(), 0);
        }
        // Whether or not the switch succeeded, neither the log nor the status bar may contain the
        // password.
        for (const QString &line : log.normal + QStringList{stb()})
            EXPECT_FALSE(line.contains(kPassword)) << line.toStdString();
    }
    // After all the cases, the settings file must exist and must not contain the password's bytes.
    QFile settings(settings::IniFile::defaultPath());
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    EXPECT_FALSE(settings.readAll().contains(kPassword.toUtf8()));
}

TEST_F(DatabasePagesTest, ThePasswordInTheMainWindowsEntryOpensWithoutAPrompt)
{
    makeDatabase("Locked", 2, kPassword);
    // With CheckPassword on and the right text in EditPassword, no prompt is shown; afterwards the
    // entry is emptied, unchecked and hidden.
    pages.CheckPassword->setChecked(true);
    ASSERT_FALSE(pages.EditPassword->isHidden());
    pages.EditPassword->setText(kPassword);
    ASSERT_TRUE(pages.SwitchDatabase("Locked"));
    EXPECT_EQ(modals.shown(), 0);
    EXPECT_EQ(pages.EditPassword->text(), "");
    EXPECT_FALSE(pages.CheckPassword->isChecked());
    EXPECT_TRUE(pages.EditPassword->isHidden());
}

TEST_F(DatabasePagesTest, TheStartUpReopensTheLastDatabaseWithExactlyOnePrompt)
{
    makeDatabase("Locked", 2, kPassword);
    tab.EditDBName->setText("Locked");
    // A cancelled start-up prompt: one prompt, the not-found message, no database chosen and no
    // tables open, yet the record page is ready and the first tab is current.
    modals.queue(cancelPrompt());
    pages.InitPhotoTabs("Locked");
    EXPECT_EQ(modals.shown(), 1);
    EXPECT_FALSE(photo.DatabaseChosen());
    EXPECT_TRUE(photo.RecordPageReady());
    EXPECT_EQ(answerer.texts(), QStringList{kNoSuchDatabase});
    EXPECT_FALSE(dm.TaPhoto.Active());
    EXPECT_FALSE(dm.TaGazou.Active());
    EXPECT_EQ(tab.PagePhoto->currentWidget(), tab.pages[0]);

    // A second start-up given the right password opens Locked, and the prompt count reaches 2, one
    // per start-up.
    modals.queue(typePassword(kPassword));
    pages.InitPhotoTabs("Locked");
    EXPECT_EQ(modals.shown(), 2);
    EXPECT_TRUE(photo.DatabaseChosen());
    expectOpenTables("Locked");
}

TEST_F(DatabasePagesTest, AStartUpDatabaseWhoseTablesAreMissingShowsOneErrorAndGoesOn)
{
    // Catalogued with no tables at all. SwitchDatabase throws for such a name, but InitPhotoTabs
    // returns here, shows one error box and leaves nothing open.
    dm.AddCatalogueEntry("Ghost", {}, false);
    tab.EditDBName->setText("Ghost");
    pages.InitPhotoTabs("Ghost");
    ASSERT_EQ(answerer.asked().size(), 1);
    EXPECT_EQ(answerer.asked()[0].icon, ui::Icon::Error);
    EXPECT_FALSE(photo.DatabaseChosen());
    EXPECT_FALSE(dm.TaPhoto.Active());
    EXPECT_EQ(photo.OpenDatabaseName(), "");
}

// "database chosen" is the result of the switch through the collection pages' button; the
// database tab's own button leaves it as it is.
TEST_F(DatabasePagesTest, TheDatabaseListChoosesAndItsResultIsWhetherTheSwitchSucceeded)
{
    makeDatabase("Locked", 2, kPassword); // catalogue order: Locked, Sample
    // answer handles the list and prompts any password prompts that follow it; chosen, shownName,
    // open and recordPageReady are what the name-box route should leave.
    struct Case {
        const char *name;
        support::ModalDriver::Answer answer;
        QList<support::ModalDriver::Answer> prompts;
        bool chosen;
        QString shownName;
        QString open;
        bool recordPageReady;
    } cases[] = {
        {"confirmed", chooseRow(1), {}, true, "Sample", "Sample", true},
        {"protected, password given", chooseRow(0), {typePassword(kPassword)}, true, "Locked", "Locked", true},
        {"protected, prompt cancelled", chooseRow(0), {cancelPrompt()}, false, "Locked", "Sample", true},
        {"list cancelled", escapeList(), {}, false, "", "Sample", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(pages.SwitchDatabase("Sample"));
        // DatabaseChosen is preset to the opposite of the expected value, so the check shows the
        // list set it.
        photo.setDatabaseChosen(!c.chosen);
        modals.queue(c.answer);
        for (const support::ModalDriver::Answer &prompt : c.prompts)
            modals.queue(prompt);
        // Enter in the name box opens the list whatever was typed.
        tab.EditDBName->setText("Typed");
        QTest::keyClick(tab.EditDBName, Qt::Key_Return);
        EXPECT_TRUE(modals.allAnswered());
        EXPECT_EQ(photo.DatabaseChosen(), c.chosen);
        EXPECT_EQ(tab.EditDBName->text(), c.shownName);
        EXPECT_EQ(photo.OpenDatabaseName(), c.open);
        EXPECT_EQ(photo.RecordPageReady(), c.recordPageReady);

        // The same answers again, now through Button17: DatabaseChosen must keep the preset value,
        // and the name box keeps "Kept" when the list is escaped.
        photo.setDatabaseChosen(!c.chosen);
        tab.EditDBName->setText("Kept");
        modals.queue(c.answer);
        for (const support::ModalDriver::Answer &prompt : c.prompts)
            modals.queue(prompt);
        tab.Button17->click();
        EXPECT_TRUE(modals.allAnswered());
        EXPECT_EQ(photo.DatabaseChosen(), !c.chosen);
        EXPECT_EQ(tab.EditDBName->text(), c.shownName.isEmpty() ? "Kept" : c.shownName);
    }
}

TEST_F(DatabasePagesTest, ConfirmingAnEmptyCatalogueSwitchesNothing)
{
    ASSERT_TRUE(pages.SwitchDatabase("Sample"));
    // Sample's tables stay open but its entry is gone, so the list has no rows. Accepting the list
    // then clears the name box and DatabaseChosen, switches nothing and asks no box.
    dm.DeleteCatalogueEntry("Sample");
    photo.setDatabaseChosen(true);
    modals.queue([](QDialog &shown) { shown.accept(); });
    pages.ButtonDBNameClick();
    EXPECT_EQ(tab.EditDBName->text(), "");
    EXPECT_FALSE(photo.DatabaseChosen());
    EXPECT_TRUE(photo.RecordPageReady());
    expectOpenTables("Sample");
    EXPECT_TRUE(answerer.asked().isEmpty());
}

} // namespace
