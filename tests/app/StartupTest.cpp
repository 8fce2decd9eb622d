/*
 * Checks how the program starts and closes: what it opens and asks before the main window shows,
 * how a data file that cannot open is reported, which settings a close writes and the next start
 * reads back, and how the database-name boxes and the file list's order follow the program's
 * state. Each test writes settings with store(), builds the program with start() and, where
 * needed, runs it with runUntilClosed(), whose result is compared with the windows expected to
 * have shown. The answerer records every message box the program asks, so an empty record means
 * the start said nothing. ModalDriver answers queued dialogs in order and counts how many showed.
 */
#include "tests/support/StartupFixture.h"

#include "app/HttpPage.h"
#include "app/ImageToolButton.h"
#include "collect/folder/FileListPage.h"
#include "collect/folder/FolderFiles.h"
#include "collect/folder/FolderScan.h"
#include "collect/lists/DataMd3.h"
#include "collect/lists/ListWriters.h"
#include "collect/settings/LmSettin.h"
#include "collect/web/Crawler.h"
#include "data/ShippedSchema.h"
#include "database/model/DataMod.h"
#include "database/pages/RecordPage.h"
#include "core/CheckSetting.h"
#include "database/pages/DatabaseTab.h"
#include "platform/dataui/CursorTableModel.h"
#include "platform/dataui/DataSource.h"
#include "platform/dataui/DBGrid.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/html/HtmlView.h"
#include "platform/http/HttpControl.h"
#include "platform/ui/RadioGroup.h"
#include "viewers/ViewWindows.h"
#include "tests/support/ModalDriver.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

using core::kSettingSection;
using core::kWindowSection;

// Kept in settings as the lists' table password in some tests and set on the catalogue entry in
// another, then looked for in the session's password list.
const QString kPassword = QStringLiteral("secret7");

// Counts top-level TFormMain widgets whether shown or hidden; the tests expect exactly one, before
// and after the run.
int mainWindowCount()
{
    int count = 0;
    for (QWidget *window : QApplication::topLevelWidgets())
        count += qobject_cast<TFormMain *>(window) != nullptr;
    return count;
}

// Appends one row with only its full-path field set and posts it, so the row is kept for a later
// start.
void appendListedFile(db::Table &list, const QString &path)
{
    list.Append();
    list.FieldByName(QStringLiteral("フルパス名")).setAsString(path);
    list.Post();
}

// The lists' table password is in the session before the main window's creation walks the
// file list, so a protected file list opens without a word; the walk leaves it at its end.
TEST_F(StartupFixture, CollectionListsComeFirstAndThereIsOneMainWindowWhoseCloseEndsTheRun)
{
    // Written before the first start, so both runs find the password in settings.
    store(kSettingSection, collect::kTablePasswordName, kPassword);
    {
        auto first = start();
        appendListedFile(first->DM3().TaList, QStringLiteral("/p/a.jpg"));
        appendListedFile(first->DM3().TaList, QStringLiteral("/p/b.jpg"));
        // The first run is closed before the second starts, so the second start finds the two
        // listed rows in the file list.
        runUntilClosed(*first);
    }
    auto program = start();
    EXPECT_TRUE(answerer.asked().isEmpty()) << answerer.texts().join('\n').toStdString();
    // A non-empty digest shows that the password reached the session for the list table.
    EXPECT_FALSE(program->session().database("Photo").tablePasswordDigest("_List.db").isEmpty());
    EXPECT_TRUE(program->DM3().TaList.Active());
    // Eof after start: the main window's walk over the file list has gone past its last row.
    EXPECT_TRUE(program->DM3().TaList.Eof());

    EXPECT_EQ(mainWindowCount(), 1);
    // Nothing shows yet: start only builds the windows, and showing happens inside runUntilClosed.
    for (QWidget *window : QApplication::topLevelWidgets())
        EXPECT_FALSE(window->isVisible()) << window->objectName().toStdString();

    QSignalSpy closed(&program->FormMain(), &TFormMain::closed);
    // Only the main window shows during the run, and its closed signal fires exactly once.
    const QWidgetList showing = runUntilClosed(*program);
    EXPECT_EQ(showing, QWidgetList{&program->FormMain()});
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(mainWindowCount(), 1);
}

// Every step that needs the data file fails for the one cause, which is shown once.
TEST_F(StartupFixture, ADataFileThatCannotOpenIsReportedOnceAndTheMainWindowStillShows)
{
    // Each case spoils its own data folder in a different way before the program starts on it.
    struct Case {
        const char *name;
        QString dataDir;
        std::function<void(const QString &dataDir)> spoil;
    } cases[] = {
        {"not a database", data.file("broken"),
         [](const QString &dir) {
             QDir().mkpath(dir);
             QFile file(dir + "/Photo.sqlite");
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             // 4096 bytes of 'x' give a file that exists but has no valid database header.
             file.write(QByteArray(4096, 'x'));
         }},
        {"truncated", data.file("truncated"),
         [](const QString &dir) {
             {
                 // A session that opens the database with the shipped schema leaves a complete
                 // file, which the resize below then cuts in half.
                 db::Session session(dir);
                 session.setShippedSchema("Photo", data::shippedSchema());
                 session.database("Photo");
             }
             QFile file(dir + "/Photo.sqlite");
             ASSERT_TRUE(file.resize(file.size() / 2));
         }},
        {"a folder in its place", data.file("folder"),
         [](const QString &dir) { ASSERT_TRUE(QDir().mkpath(dir + "/Photo.sqlite")); }},
        {"data folder is a file", data.file("plain-file"),
         [](const QString &dir) {
             // Opening for writing creates an empty file at the folder's path, so no data folder
             // can be made there.
             QFile file(dir);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.spoil(c.dataDir);
        QString engineMessage;
        // The expected text is the engine's own message from a bare session, so it comes from the
        // same failure the program meets.
        try {
            db::Session session(c.dataDir);
            session.database("Photo");
        } catch (const db::DatabaseError &error) {
            engineMessage = error.message();
        }
        ASSERT_FALSE(engineMessage.isEmpty());
        // Clears what earlier cases asked, so the count below covers this start alone.
        answerer.clear();

        auto program = start(c.dataDir);
        ASSERT_FALSE(answerer.asked().isEmpty());
        // Exactly one message, although every step that needs the data file fails.
        EXPECT_EQ(answerer.asked().size(), 1) << answerer.texts().join('\n').toStdString();
        EXPECT_EQ(answerer.asked().front().text, engineMessage);
        EXPECT_EQ(answerer.asked().front().icon, ui::Icon::Error);
        // The main window still shows and is the only window shown.
        EXPECT_EQ(runUntilClosed(*program), QWidgetList{&program->FormMain()});
    }
}

TEST_F(StartupFixture, ClosingWritesEveryValueAndRemovesThePasswordsAndTheNextStartReadsThemBack)
{
    store(kSettingSection, collect::kTablePasswordName, kPassword);
    // Six widths, one per query column; only the first and last are checked in storage, all six
    // after the restart.
    const QList<int> widths{40, 50, 60, 70, 80, 90};
    {
        auto program = start();
        TFormMain &window = program->FormMain();
        // The stored table password is loaded into the session at start.
        ASSERT_TRUE(program->session().passwords().contains(kPassword));
        window.Tools().ComboDirectory->setCurrentText("/home/user/写真");
        window.Tools().ComboURL->setCurrentText("http://example.com/gallery/");
        window.Pages().TabPhoto->EditDBName->setText("Travel");
        // Clicking ToolBtWWW turns the target to the web; the next start checks both TargetWWW and
        // the button's checked state.
        window.Tools().ToolBtWWW->click();
        program->FolderFiles().Page().CheckAutoDisp->setChecked(false);
        window.Pages().CheckSakujo->setChecked(false);
        window.setExportDirectory("/home/user/export");
        for (int column = 0; column < widths.size(); ++column)
            window.Pages().TabPhoto->DBGridQuery->setColumnWidth(column, widths[column]);
        window.move(60, 90);
        window.resize(700, 520);
        runUntilClosed(*program);
        // Closing empties the session's password list.
        EXPECT_TRUE(program->session().passwords().isEmpty());
    }

    // Values are compared as stored text, so the window's place and size are checked as strings
    // such as "60".
    struct Expected {
        QString section;
        QString name;
        QString text;
    } expected[] = {
        {kWindowSection, "fmLumadex.Left", "60"},
        {kWindowSection, "fmLumadex.Top", "90"},
        {kWindowSection, "fmLumadex.Width", "700"},
        {kWindowSection, "fmLumadex.Height", "520"},
        {kWindowSection, "fmLumadex.Directory", "/home/user/写真"},
        {kWindowSection, "fmLumadex.URL", "http://example.com/gallery/"},
        {kWindowSection, "fmLumadex.DBName", "Travel"},
        {kSettingSection, "fmLumadex.ToolBtWWW", "1"},
        {kSettingSection, "fmLumadex.AutoDisp", "7"},
        {kSettingSection, "fmLumadex.CheckSakujo", "7"},
        {kWindowSection, "fmPhoto.Directory", "/home/user/export"},
        {kWindowSection, "fmLumadex.Query0", "40"},
        {kWindowSection, "fmLumadex.Query5", "90"},
    };
    for (const Expected &value : expected) {
        // Names the failing setting in the output.
        SCOPED_TRACE(value.name.toStdString());
        EXPECT_EQ(stored(value.section, value.name), value.text);
    }

    // A fresh start reads every value back into the same widgets.
    auto program = start();
    TFormMain &window = program->FormMain();
    EXPECT_EQ(window.pos(), QPoint(60, 90));
    EXPECT_EQ(window.size(), QSize(700, 520));
    EXPECT_EQ(window.Tools().ComboDirectory->currentText(), "/home/user/写真");
    EXPECT_EQ(window.Tools().ComboURL->currentText(), "http://example.com/gallery/");
    EXPECT_EQ(window.Pages().TabPhoto->EditDBName->text(), "Travel");
    EXPECT_TRUE(window.TargetWWW());
    EXPECT_TRUE(window.Tools().ToolBtWWW->isChecked());
    EXPECT_FALSE(program->FolderFiles().Page().CheckAutoDisp->isChecked());
    EXPECT_FALSE(window.Pages().CheckSakujo->isChecked());
    EXPECT_EQ(window.ExportDirectory(), "/home/user/export");
    for (int column = 0; column < widths.size(); ++column)
        EXPECT_EQ(window.Pages().TabPhoto->DBGridQuery->columnWidth(column), widths[column]);
}

TEST_F(StartupFixture, AStoredPlaceOffTheScreensComesBackOnTheScreen)
{
    // 6000 and -4000 put the stored top-left far away from the available area; start must bring
    // the top-left onto the primary screen.
    store(kWindowSection, "fmLumadex.Left", "6000");
    store(kWindowSection, "fmLumadex.Top", "-4000");
    auto program = start();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect placed(program->FormMain().pos(), program->FormMain().size());
    EXPECT_TRUE(screen.contains(placed.topLeft())) << placed.x() << "," << placed.y();
    EXPECT_TRUE(screen.intersects(placed));
}

// The grid's rows follow the order choice that the page shows: by date at first, on a list
// that is already filled at start, after a scan that keeps the list and after a clear.
TEST_F(StartupFixture, TheFileListIsInTheOrderItsChoicesShow)
{
    // Name order and date order differ.
    const QStringList byDate{"b.jpg", "c.jpg", "a.jpg"};
    // Modification times a day apart, in the order b, c, a, make date order differ from name
    // order.
    const QDateTime first(QDate(2020, 1, 1), QTime(12, 0));
    for (int age = 0; age < byDate.size(); ++age) {
        QFile file(data.file(byDate[age]));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.setFileTime(first.addDays(age), QFileDevice::FileModificationTime));
    }
    // Points the directory box at the data folder and scans it into the file list.
    const auto scanData = [&](LumadexMain &program) {
        program.FormMain().ComboDirectory().setCurrentText(data.path());
        program.FolderFiles().Scan().RunFolderScan();
    };
    const auto shownOrder = [](LumadexMain &program) {
        collect::FileListPage &page = program.FolderFiles().Page();
        // Sync first so the grid model reflects the table's current rows before they are read.
        program.FolderFiles().DtList().Sync();
        const dataui::CursorTableModel &grid = page.DBGridList->gridModel();
        // The path column is looked up by field name rather than assumed to be first.
        int pathColumn = 0;
        while (pathColumn < grid.columnCount() && grid.fieldName(pathColumn) != "フルパス名")
            ++pathColumn;
        QStringList names;
        for (int row = 0; row < grid.rowCount(); ++row)
            names << QFileInfo(grid.index(row, pathColumn).data().toString()).fileName();
        // The choice shown must stay on the first item, date order, while the rows are checked
        // against it.
        EXPECT_EQ(page.RadioHyouji->ItemIndex(), 0);
        return names;
    };
    {
        auto program = start();
        scanData(*program);
        EXPECT_EQ(shownOrder(*program), byDate) << "after a scan";
    }
    // A second start on the same settings: the list is already filled and must show in date order
    // without a scan.
    auto program = start();
    EXPECT_EQ(shownOrder(*program), byDate) << "at start";
    // Clearing leaves no rows; a scan afterwards fills the list again in date order.
    program->FolderFiles().Page().ButtonDBListDelete->click();
    EXPECT_EQ(shownOrder(*program), QStringList()) << "after a clear";
    scanData(*program);
    EXPECT_EQ(shownOrder(*program), byDate) << "a scan after a clear";
    EXPECT_TRUE(answerer.asked().isEmpty()) << answerer.texts().join('\n').toStdString();
}

} // namespace

TEST_F(StartupFixture, TheStoredProxyIsInForceOnTheHttpControlsWhenTheWindowShows)
{
    // Proxy values are stored before start; every HTTP control on the page must carry them once
    // the window exists.
    store("Setting", "fmSetting.CheckProxy", "1");
    store("Setting", "fmSetting.IPAddress", "proxy.test");
    store("Setting", "fmSetting.Port", "8080");
    const auto program = start();
    for (http::HttpControl *control : program->FormMain().Pages().TabHTTP->controls()) {
        EXPECT_TRUE(control->ProxyEnabled());
        EXPECT_EQ(control->ProxyAddress(), "proxy.test");
        EXPECT_EQ(control->ProxyPort(), 8080);
    }
    EXPECT_TRUE(answerer.asked().isEmpty());
    EXPECT_NE(program->FormMain().Pages().HTML1, nullptr);
}

TEST_F(StartupFixture, AProtectedLastDatabaseAsksOnceBeforeTheMainWindowShows)
{
    {
        // The first run sets the password on the Sample catalogue entry, so the next start opens a
        // protected last database.
        auto first = start();
        ASSERT_TRUE(first->DM().CatalogueHasName("Sample"));
        first->DM().SetCataloguePassword(kPassword);
    }
    support::ModalDriver modals;
    bool mainWindowShownAtPrompt = true;
    // The handler notes whether any main window is visible while the prompt shows, then types the
    // password and presses Return to answer it.
    modals.queue([&](QDialog &prompt) {
        mainWindowShownAtPrompt = false;
        // Starts false and turns true if any main window is visible.
        for (QWidget *window : QApplication::topLevelWidgets())
            mainWindowShownAtPrompt |= qobject_cast<TFormMain *>(window) && window->isVisible();
        auto *entry = prompt.findChild<QLineEdit *>("EditPassword");
        entry->setText(kPassword);
        entry->returnPressed();
    });
    auto program = start();
    // Still one prompt after the whole run, since the count is checked again after closing.
    EXPECT_EQ(modals.shown(), 1);
    EXPECT_FALSE(mainWindowShownAtPrompt);
    EXPECT_TRUE(answerer.asked().isEmpty()) << answerer.texts().join('\n').toStdString();
    EXPECT_TRUE(program->Photo().DatabaseChosen());
    EXPECT_TRUE(program->DM().TaPhoto.Active());
    runUntilClosed(*program);
    EXPECT_EQ(modals.shown(), 1);
}

// The settings window's "DB名称(&B)" is the main window's database choice, and the crawl asks
// the main window's state whether a database is chosen.
TEST_F(StartupFixture, TheSettingsWindowChoosesTheMainWindowsDatabase)
{
    auto program = start();
    ASSERT_TRUE(program->Photo().DatabaseChosen());
    support::ModalDriver modals;
    // Escape leaves the list dialog without a choice, which clears the chosen database.
    modals.queue([](QDialog &list) { QTest::keyClick(list.findChild<QTableView *>("DBGrid1"), Qt::Key_Escape); });
    program->FormSetting().findChild<QPushButton *>("Button5")->click();
    EXPECT_EQ(modals.shown(), 1);
    EXPECT_FALSE(program->Photo().DatabaseChosen());
    EXPECT_EQ(program->FormMain().Pages().TabPhoto->EditDBName->text(), "");
    // The crawl reads the same state, so it too sees no database chosen.
    EXPECT_FALSE(program->Crawler().Run().databaseChosen());
}

// Every box that names the database registered into shows the open database after each
// choice, switch, creation and deletion; with the open database deleted, registering asks for one.
TEST_F(StartupFixture, TheDatabaseNameBoxesFollowTheOpenDatabase)
{
    auto program = start();
    TFormMain &frame = program->FormMain();
    // The settings window's box and the two registration pages' boxes, found by object name.
    const QList<QLineEdit *> boxes{program->FormSetting().findChild<QLineEdit *>("DBEdit11"),
                                   frame.findChild<QLineEdit *>("EditDBNameFiles"),
                                   frame.findChild<QLineEdit *>("EditDBNameAddresses")};
    auto expectShown = [&](const char *after, const QString &name) {
        SCOPED_TRACE(after);
        for (QLineEdit *box : boxes) {
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->text(), name) << box->objectName().toStdString();
        }
    };
    // Builds a handler that selects the given row of the list dialog's grid and presses Return to
    // choose it.
    auto chooseRow = [](int row) {
        return [row](QDialog &list) {
            auto *grid = list.findChild<QTableView *>("DBGrid1");
            grid->setCurrentIndex(grid->model()->index(row, 0));
            QTest::keyClick(grid, Qt::Key_Return);
        };
    };
    support::ModalDriver modals;
    QLineEdit &name = *frame.Pages().TabPhoto->EditDBName;
    expectShown("start", "Sample");

    // A new name in the box followed by ButtonNew creates Trip, and every box switches to it.
    name.setText("Trip");
    frame.findChild<QPushButton *>("ButtonNew")->click();
    expectShown("creation", "Trip");

    modals.queue(chooseRow(0)); // catalogue order: Sample, Trip
    frame.findChild<QPushButton *>("ButtonDBName")->click();
    expectShown("choice", "Sample");

    modals.queue(chooseRow(1));
    frame.Pages().TabPhoto->Button17->click();
    expectShown("switch", "Trip");
    EXPECT_TRUE(modals.allAnswered());

    // The box must name Trip before MsgBitBtn4 deletes it; the boxes then empty.
    name.setText("Trip");
    frame.findChild<QPushButton *>("MsgBitBtn4")->click();
    expectShown("deletion", "");
    // Clears earlier messages so only the registration's request remains.
    answerer.clear();
    frame.findChild<QPushButton *>("Button51")->click();
    EXPECT_EQ(answerer.texts(), QStringList{"DB名称を選択してください"});
}

// "追加(&N)" asks about the name box's text as it stands, whether restored, cleared or typed.
TEST_F(StartupFixture, TheRecordPagesAddFollowsTheNameBox)
{
    auto program = start();
    QLineEdit &name = *program->FormMain().Pages().TabPhoto->EditDBName;
    database::RecordPage &page = program->RecordPage();
    int browsers = 0;
    // ShowPictureBrowser is replaced by a counter, so the test sees whether Add went on to the
    // browser without opening it.
    page.ShowPictureBrowser = [&] { ++browsers; };
    page.Button7->click();
    EXPECT_EQ(browsers, 1);
    // An empty box stops Add with a message and no browser.
    name.clear();
    page.Button7->click();
    EXPECT_EQ(answerer.texts(), QStringList{QStringLiteral("DB名称を指定してください")});
    EXPECT_EQ(browsers, 1);
    // Typing any name lets Add through again with no further message.
    QTest::keyClicks(&name, "Any");
    page.Button7->click();
    EXPECT_EQ(browsers, 2);
    EXPECT_EQ(answerer.texts().size(), 1);
}

// The picture-address page is filled at start and its double click is the single-view command.
TEST_F(StartupFixture, PictureGridDoubleClickShowsInTheSingleView)
{
    auto program = start();
    program->ListWriters().WritePictureRecord("pics.example", "http://pics.example/1.jpg", collect::opInsert,
                                              core::mdNotVisited);
    auto *grid = program->FormMain().Pages().TabLinkImage->findChild<dataui::DBGrid *>("DBGridImage");
    ASSERT_NE(grid, nullptr);
    grid->source().Sync();
    ASSERT_EQ(grid->gridModel().rowCount(), 1);
    // Set false first, so true afterwards can only come from the double click.
    program->ViewWindows().FSingleView = false;
    program->FormMain().ShowPage(core::MainPage::LinkImage);
    // Emitting doubleClicked directly acts as the user's double click on row 0.
    emit grid->doubleClicked(grid->gridModel().index(0, 2));
    EXPECT_TRUE(program->ViewWindows().FSingleView);
    EXPECT_TRUE(answerer.asked().isEmpty()) << answerer.texts().join('\n').toStdString();
}
