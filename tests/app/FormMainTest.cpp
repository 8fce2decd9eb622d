/*
 * Checks the main window as a full program start leaves it: its first-start state, its layout, how
 * stored settings are read back and written, the target controls, the status panels and the source
 * view. Each case starts the program through the fixture, which stores settings before a start and
 * records in answerer every box the program asks. The helpers read the window's parts through the
 * running program, and expectTarget checks that every control showing the target agrees.
 */
#include "tests/support/StartupFixture.h"

#include "app/HttpPage.h"
#include "app/ImageToolButton.h"
#include "app/LogPage.h"
#include "app/RegisterGroups.h"
#include "app/ToolImages.h"
#include "collect/folder/FileListPage.h"
#include "collect/folder/FolderFiles.h"
#include "collect/lists/DataMd3.h"
#include "core/CheckSetting.h"
#include "data/ShippedSchema.h"
#include "database/pages/DatabaseTab.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/dataui/DBGrid.h"
#include "platform/ui/RadioGroup.h"
#include "platform/http/HttpControl.h"
#include "platform/ui/StatusBar.h"
#include "tests/support/EventWait.h"

#include <QAction>
#include <algorithm>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

namespace {

using core::kSettingSection;

class FormMainTest : public StartupFixture {
protected:
    TFormMain &window() { return program->FormMain(); }
    MainToolBar &tools() { return window().Tools(); }
    MainPages &pages() { return window().Pages(); }
    QCheckBox &autoDisp() { return *program->FolderFiles().Page().CheckAutoDisp; }

    // Assigning a new program destroys the one before it, so each case's start replaces the
    // previous program.
    void startProgram() { program = start(); }
    void expectPanelsFitTheirTexts();

    // Every control of the target table shows the given target.
    void expectTarget(bool web)
    {
        EXPECT_EQ(window().TargetWWW(), web);
        EXPECT_EQ(tools().ComboURL->isHidden(), !web);
        EXPECT_EQ(tools().ComboDirectory->isHidden(), web);
        EXPECT_EQ(tools().LabelTaishou->text(), web ? "　ＵＲＬ" : "ﾃﾞｨﾚｸﾄﾘ");
        EXPECT_EQ(tools().BtWeb->isEnabled(), web);
        EXPECT_EQ(tools().BtBack->isEnabled(), web);
        EXPECT_EQ(tools().BtForward->isEnabled(), web);
        EXPECT_EQ(tools().BtDirectory->isEnabled(), !web);
        // Choosing either target also sets the stop button back to idle, which the target-control
        // case relies on after setting it to running.
        EXPECT_EQ(tools().BtStop->ImageIndex(), imIdle);
        EXPECT_EQ(tools().ToolBtWWW->isChecked(), web);
        EXPECT_EQ(tools().ToolBtHard->isChecked(), !web);
        EXPECT_EQ(window().Menus().MenuWWW->isChecked(), web);
        EXPECT_EQ(window().Menus().MenuHard->isChecked(), !web);
    }

    bool systemViewShown()
    {
        const bool http = pages().isPageVisible(pages().TabHTTP);
        const bool log = pages().isPageVisible(pages().TabLog);
        const bool channels = !window().STA().isHidden();
        // The three parts show and hide together; these checks make a partly shown view fail
        // rather than count as hidden.
        EXPECT_EQ(http, log);
        EXPECT_EQ(http, channels);
        return http && log && channels;
    }

    std::unique_ptr<LumadexMain> program;
};

TEST_F(FormMainTest, AFirstStartWithoutSettingsShowsTheDesignState)
{
    startProgram();
    // A first start may ask no box; when one is asked, the texts of all boxes are printed.
    EXPECT_TRUE(answerer.asked().isEmpty()) << answerer.texts().join('\n').toStdString();
    EXPECT_TRUE(program->Photo().DatabaseChosen());
    EXPECT_EQ(program->Photo().OpenDatabaseName(), "Sample");
    EXPECT_EQ(window().windowTitle(), "Lumadex");
    // The design place, moved where the screen is too narrow for the whole window.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // On a wide screen the x is 267; on a screen 800 wide starting at 0 it is 799 plus 1 minus
    // 689, which is 111, so the right edge meets the screen's edge.
    EXPECT_EQ(window().pos(), QPoint(std::min(267, screen.right() + 1 - 689), 50));
    EXPECT_EQ(window().size(), QSize(689, 636));
    expectTarget(false);
    EXPECT_TRUE(autoDisp().isChecked());
    EXPECT_TRUE(pages().CheckSakujo->isChecked());
    EXPECT_EQ(pages().TabPhoto->EditDBName->text(), "Sample");
    EXPECT_EQ(window().ExportDirectory(), "");
    EXPECT_EQ(tools().ComboDirectory->currentText(), "");
    EXPECT_EQ(tools().ComboURL->currentText(), "");
    EXPECT_EQ(window().ModeWords(), core::standardModeWords());

    EXPECT_EQ(pages().currentWidget(), pages().TabList);
    // The nine pages in tab order; the URL page exists but stays hidden.
    const QStringList captions{"ＷＷＷ", "ホスト", "リンク(URL)", "画像(URL)", "ファイルリスト",
                               "URL", "HTTP", "Log", "データベース"};
    ASSERT_EQ(pages().count(), captions.size());
    for (int page = 0; page < captions.size(); ++page)
        EXPECT_EQ(pages().tabText(page), captions[page]);
    EXPECT_FALSE(pages().isPageVisible(pages().TabURL));
    EXPECT_FALSE(systemViewShown());
    // The system panel is collapsed to 4 pixels while the system view is hidden.
    EXPECT_EQ(window().findChild<QWidget *>("PanelSystem")->height(), 4);
    EXPECT_EQ(window().STB().panelCount(), 6);
    EXPECT_EQ(window().STA().panelCount(), 7);
}

// Nothing of the file-list page is out of sight at the window's first size: no column scrolls.
TEST_F(FormMainTest, TheFileListPageShowsWhollyAtTheFirstSize)
{
    startProgram();
    window().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
    const collect::FileListPage &files = program->FolderFiles().Page();
    const auto *column = files.findChild<QScrollArea *>();
    ASSERT_NE(column, nullptr);
    // A maximum of 0 means the scroll area has nothing to scroll.
    EXPECT_EQ(column->verticalScrollBar()->maximum(), 0);
    for (const QWidget *shown : std::initializer_list<const QWidget *>{
             files.ButtonDBListDelete, files.RadioHyouji, files.DBGridList, program->Registers().GroupFiles,
             program->Registers().CheckFileDelete}) {
        SCOPED_TRACE(shown->objectName().toStdString());
        // A widget wholly in sight has a visible region covering its whole rectangle; any clipping
        // by a parent makes the region smaller.
        EXPECT_EQ(shown->visibleRegion().boundingRect(), shown->rect());
    }
}

// A list table that cannot be opened costs one error box; the other lists open, and the window
// comes up laid out as on any start.
TEST_F(FormMainTest, AListTableThatCannotOpenIsReportedOnceAndTheWindowIsLaidOutInFull)
{
    struct Case {
        const char *name;
        QString table;
        bool web;
        std::function<void(db::Database &)> spoil;
    } cases[] = {
        {"file list under another table password", "_List.db", false,
         [](db::Database &db) { db.setTablePassword("_List.db", "Other12"); }},
        {"file list gone from the data file", "_List.db", true,
         [](db::Database &db) { db.exec(R"(DROP TABLE "_List")"); }},
        {"picture list gone from the data file", "_LinkIMG.db", false,
         [](db::Database &db) { db.exec(R"(DROP TABLE "_LinkIMG")"); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString dir = data.file(c.name);
        QString engineMessage;
        {
            db::Session session(dir);
            session.setShippedSchema("Photo", data::shippedSchema());
            c.spoil(session.database("Photo"));
            try {
                db::Table(session, c.table).Open();
            } catch (const db::DatabaseError &error) {
                engineMessage = error.message();
            }
        }
        ASSERT_FALSE(engineMessage.isEmpty());
        // A stored 1 starts on the web target and 7 on the folders, so the broken table is met
        // under both targets.
        store(kSettingSection, "fmLumadex.ToolBtWWW", c.web ? "1" : "7");
        // Boxes from earlier cases are cleared, so the count below belongs to this start alone.
        answerer.clear();

        program = start(dir);
        ASSERT_EQ(answerer.asked().size(), 1) << answerer.texts().join('\n').toStdString();
        EXPECT_EQ(answerer.asked()[0].text, engineMessage);
        EXPECT_EQ(answerer.asked()[0].icon, ui::Icon::Error);
        collect::TDM3 &lists = program->DM3();
        // Only the spoiled table stays closed; the other three lists open.
        for (db::Table *table : {&lists.TaList, &lists.TaLink, &lists.TaLinkImg, &lists.TaHost})
            EXPECT_EQ(table->Active(), table->TableName() != c.table) << table->TableName().toStdString();

        expectTarget(c.web);
        EXPECT_EQ(pages().currentWidget(), pages().TabList);
        EXPECT_FALSE(pages().isPageVisible(pages().TabURL));
        EXPECT_FALSE(systemViewShown());
        // Running until close yields the main window alone, and no second box is asked on the way.
        EXPECT_EQ(runUntilClosed(*program), QWidgetList{&window()});
        EXPECT_EQ(answerer.asked().size(), 1);
    }
}

TEST_F(FormMainTest, AMaximisedWindowComesBackMaximisedAndKeepsItsNormalSize)
{
    using core::kWindowSection;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char *stored;
        bool maximised;
        const char *written;
    } cases[] = {{"0", false, "0"}, {"2", true, "2"}, {"1", false, "0"}, {"", false, "0"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        store(kWindowSection, "fmLumadex.Left", QString::number(screen.left() + 40));
        store(kWindowSection, "fmLumadex.Top", QString::number(screen.top() + 30));
        store(kWindowSection, "fmLumadex.State", c.stored);
        startProgram();
        EXPECT_EQ(window().isMaximized(), c.maximised);
        // The normal size stays at the design size even while the window is maximised.
        EXPECT_EQ(window().normalGeometry().size(), QSize(689, 636));
        runUntilClosed(*program);
        EXPECT_EQ(stored(kWindowSection, "fmLumadex.State"), c.written);
        // A maximised window keeps its normal size, not the screen's.
        EXPECT_EQ(stored(kWindowSection, "fmLumadex.Width"), "689");
        EXPECT_EQ(stored(kWindowSection, "fmLumadex.Height"), "636");
    }
}

TEST_F(FormMainTest, AnOnOffValueIsOnExactlyWhenItReadsOne)
{
    struct Case {
        const char *stored;
        bool web;
        bool checks; // the two check boxes
    } cases[] = {
        {"1", true, true},    {"0x1", true, true},  {"0", false, false}, {"7", false, false},
        {"2", false, false},  {"-1", false, false}, {"yes", false, true}, {"", false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        for (const char *name : {"fmLumadex.ToolBtWWW", "fmLumadex.AutoDisp", "fmLumadex.CheckSakujo"})
            store(kSettingSection, name, c.stored);
        // The same value goes to all three settings, so one start checks both kinds of reading.
        startProgram();
        expectTarget(c.web);
        EXPECT_EQ(autoDisp().isChecked(), c.checks);
        EXPECT_EQ(pages().CheckSakujo->isChecked(), c.checks);
    }
}

// Each of the four controls selects its own target whatever the current one is; choosing the
// folders brings the file list to the front, choosing the web leaves the page as it is.
TEST_F(FormMainTest, TheTargetControlsSelectTheirTargetAndNeverToggle)
{
    startProgram();
    // Each use is a function held by reference in the cases, so a case can name the same control
    // as an earlier one.
    const std::function<void()> wwwButton = [&] { tools().ToolBtWWW->click(); };
    const std::function<void()> diskButton = [&] { tools().ToolBtHard->click(); };
    const std::function<void()> wwwItem = [&] { window().Menus().MenuWWW->trigger(); };
    const std::function<void()> diskItem = [&] { window().Menus().MenuHard->trigger(); };
    struct Case {
        const char *name;
        const std::function<void()> &use;
        bool web;
    } cases[] = {
        {"WWW button", wwwButton, true},     {"WWW button again", wwwButton, true},
        {"WWW item", wwwItem, true},         {"disk button", diskButton, false},
        {"disk button again", diskButton, false}, {"disk item", diskItem, false},
        {"WWW item from the folders", wwwItem, true}, {"disk item from the web", diskItem, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts on the host page with the stop button running, so the checks show what
        // the control itself changed.
        pages().setCurrentWidget(pages().TabHost);
        tools().BtStop->setImageIndex(imRunning);
        c.use();
        expectTarget(c.web);
        EXPECT_EQ(pages().currentWidget(), c.web ? pages().TabHost : pages().TabList);
    }
    EXPECT_TRUE(answerer.asked().isEmpty());
}

TEST_F(FormMainTest, TheStopButtonShowsTheRunStateInItsPicture)
{
    startProgram();
    ImageToolButton &stop = *tools().BtStop;
    // The idle picture is taken before any change, so both the change and the way back are
    // compared against it.
    const QImage idle = stop.icon().pixmap(16).toImage();
    stop.setImageIndex(imRunning);
    EXPECT_EQ(stop.ImageIndex(), imRunning);
    EXPECT_NE(stop.icon().pixmap(16).toImage(), idle);
    stop.setImageIndex(imIdle);
    EXPECT_EQ(stop.icon().pixmap(16).toImage(), idle);
}

TEST_F(FormMainTest, AltYShowsTheSystemViewForGood)
{
    startProgram();
    window().show();
    QApplication::setActiveWindow(&window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    // The mnemonic presses the hidden button as a click does, released a moment later.
    QTest::keyClick(&window(), Qt::Key_Y, Qt::AltModifier);
    EXPECT_TRUE(support::waitFor([&] { return systemViewShown(); }));
    // The second press and the direct call must both leave the view shown: it turns on and never
    // back off.
    QTest::keyClick(&window(), Qt::Key_Y, Qt::AltModifier);
    window().ShowSystemView();
    // The wait lets any deferred hiding run before the last checks.
    support::processEventsFor(200);
    EXPECT_TRUE(systemViewShown());
    EXPECT_TRUE(window().STA().isVisible());
}

TEST_F(FormMainTest, ClearingEmptiesTheLogsAndEveryPanelButTheLastChannels)
{
    startProgram();
    // The start-up's own lines go first.
    window().ClearStatusAndLogs();
    window().LogNormal("first");
    window().LogNormal("second");
    window().LogError("failed");
    // Normal lines join with newlines in one memo, and errors go to their own memo.
    EXPECT_EQ(pages().TabLog->MemoLog->toPlainText(), "first\nsecond");
    EXPECT_EQ(pages().TabLog->MemoError->toPlainText(), "failed");
    for (ui::StatusBar *bar : {&window().STB(), &window().STA()})
        for (int panel = 0; panel < bar->panelCount(); ++panel)
            bar->panel(panel).setText(QStringLiteral("panel %1").arg(panel));

    window().ClearStatusAndLogs();
    // Six panels covers all of STB; the seventh panel of STA keeps its text.
    for (int panel = 0; panel < 6; ++panel) {
        SCOPED_TRACE(panel);
        EXPECT_EQ(window().STB().panel(panel).text(), "");
        EXPECT_EQ(window().STA().panel(panel).text(), "");
    }
    EXPECT_EQ(window().STA().panel(6).text(), "panel 6");
    EXPECT_EQ(pages().TabLog->MemoLog->toPlainText(), "");
    EXPECT_EQ(pages().TabLog->MemoError->toPlainText(), "");
}

// Each text a panel is written is shown whole, counts of several digits included, and no panel
// is narrower than its design width; at the design width of the window the address panel gives
// way, so the last panel still ends inside the window.
TEST_F(FormMainTest, EveryPanelIsWideEnoughForItsTexts)
{
    startProgram();
    window().show();
    window().ShowSystemView();
    // Both a wide window and the design width of 689 are tried; at each, every text must fit and
    // each bar's last panel must end inside its bar.
    for (const int windowWidth : {1280, 689}) {
        SCOPED_TRACE(windowWidth);
        window().resize(windowWidth, 700);
        QApplication::processEvents();
        expectPanelsFitTheirTexts();
        for (ui::StatusBar *bar : {&window().STB(), &window().STA()}) {
            const QWidget &last = bar->panel(bar->panelCount() - 1);
            // The last panel's right edge, mapped into its bar, may not pass the bar's right edge,
            // and the panel keeps some width.
            EXPECT_LE(last.mapTo(bar, QPoint(last.width(), 0)).x(), bar->width());
            EXPECT_GT(last.width(), 0);
        }
    }
}

void FormMainTest::expectPanelsFitTheirTexts()
{
    struct Case {
        bool channels;
        int panel;
        const char *text;
    };
    // Each text is among the widest a panel is given, counts of six digits included; channels
    // picks the STA bar rather than STB.
    const Case cases[] = {
        {false, 0, "検索完了 : 200 件"},     {false, 0, "検索完了 : 123456 件"}, {false, 0, "削除完了 : 123456 件"},
        {false, 0, "URL Max : 123456"},     {false, 0, "All Timer End"},       {false, 0, "イメージ転送中"},
        {false, 1, "リンク : 123456件"},     {false, 2, "イメージ : 200件"},     {false, 2, "イメージ : 123456件"},
        {false, 2, "画像 : 123456件"},       {false, 3, "Image Max : 20"},      {false, 3, "Image Max : 123456"},
        {false, 3, "Bytes: 268435456"},     {false, 5, "123456 秒"},           {true, 0, "No More Timer"},
        {true, 3, "START"},                 {true, 6, "IMAGE"},
    };
    // The design widths of the six STB panels, by index; every STA panel must be at least 90 wide.
    const QList<int> designWidths{100, 85, 85, 85, 260, 50};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        ui::StatusPanel &panel = (c.channels ? window().STA() : window().STB()).panel(c.panel);
        panel.setText(QString::fromUtf8(c.text));
        QApplication::processEvents();
        // The size hint of QLabel itself is asked, so the panel's width is compared with what its
        // text needs.
        EXPECT_GE(panel.width(), panel.QLabel::sizeHint().width());
        EXPECT_GE(panel.width(), c.channels ? 90 : designWidths[c.panel]);
    }
}

TEST_F(FormMainTest, TheHttpPageHoldsTheSevenChannelsWithTheirAddressBoxes)
{
    startProgram();
    // The first channel's box is the address box; the other six are numbered like their channels.
    const QStringList boxes{"EditHttpURL", "EditHttp1", "EditHttp2", "EditHttp3",
                            "EditHttp4",   "EditHttp5", "EditHttp6"};
    for (int channel = 0; channel < HttpPage::kChannels; ++channel) {
        SCOPED_TRACE(channel);
        // Channels are named HTTP0 to HTTP6 after their index.
        EXPECT_EQ(pages().TabHTTP->HTTP(channel).objectName(), QStringLiteral("HTTP%1").arg(channel));
        EXPECT_EQ(pages().TabHTTP->EditHttp(channel).objectName(), boxes[channel]);
    }
}

} // namespace

// A page of one endless line would take the text view minutes to lay out; the view shows such
// a line in pieces, and nothing of the text is lost.
TEST_F(FormMainTest, TheSourceViewShowsAnOverlongLineInPiecesAndLosesNothing)
{
    startProgram();
    // Three full pieces and five characters over.
    const QString longLine = QString(3 * HttpPage::kShownLineLength + 5, QLatin1Char('a'));
    const QStringList lines{"<html>", longLine, "", "</html>"};
    window().ShowSource(lines);

    const QPlainTextEdit &memo = *pages().TabHTTP->MemoSrc;
    // The long line becomes four blocks, so the four lines give 3 + 4 = 7 blocks.
    EXPECT_EQ(memo.blockCount(), 3 + 4);
    QStringList shown = memo.toPlainText().split(QLatin1Char('\n'));
    EXPECT_EQ(shown[1].size(), HttpPage::kShownLineLength);
    EXPECT_EQ(shown[4], QString(5, QLatin1Char('a')));
    shown[1] = shown.mid(1, 4).join(QString());
    shown.remove(2, 3);
    EXPECT_EQ(shown, lines);
}
