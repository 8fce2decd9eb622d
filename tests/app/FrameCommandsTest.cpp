// The frame's own commands: showing the selected picture, the settings window, the search page,
// help, leaving; and the commands it forwards to the web view.

#include "tests/support/StartupFixture.h"

#include "app/Animation.h"
#include "app/FrameCommands.h"
#include "app/ImageToolButton.h"
#include "app/LogPage.h"
#include "app/MainMenus.h"
#include "app/MainPages.h"
#include "app/RegisterGroups.h"
#include "app/MainToolBar.h"
#include "app/ProgramFiles.h"
#include "app/ProgramHelp.h"
#include "collect/folder/FileListPage.h"
#include "collect/folder/FolderFiles.h"
#include "collect/folder/FolderScan.h"
#include "collect/lists/DataMd3.h"
#include "collect/lists/ListWriters.h"
#include "collect/settings/LmSettin.h"
#include "database/model/DataMod.h"
#include "database/pages/DatabaseTab.h"
#include "database/pages/RecordPage.h"
#include "database/pages/SearchPage.h"
#include "kit/StdArr.h"
#include "platform/dataui/DBGrid.h"
#include "platform/ui/StatusBar.h"
#include "viewers/LmMulti.h"
#include "viewers/LmSetMul.h"
#include "viewers/LmView.h"
#include "tests/support/RecordingLog.h"
#include "viewers/ViewWindows.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QLabel>
#include <QMenu>
#include <QMovie>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>

class FrameCommandsTest : public StartupFixture {
protected:
    FrameCommandsTest() : program(start()) {}

    // One listed picture, current in the file list and shown in its preview.
    void listPicture()
    {
        const QString path = data.file("a.jpg");
        ASSERT_TRUE(QImage(64, 48, QImage::Format_RGB32).save(path, "JPEG"));
        ASSERT_TRUE(program->FolderFiles().Scan().AddFileToList(path));
        program->DM3().TaList.First();
        program->FolderFiles().Page().ShowListFile();
        program->FormMain().ShowPage(core::MainPage::List);
    }

    // A record of group "cat" in the open database, with a stored JPEG picture of `size` unless
    // that is empty.
    void addRecord(int serial, const QString &title, const QString &path, QSize size)
    {
        database::TDM &dm = program->DM();
        dm.TaPhoto.Append();
        dm.TaPhoto.FieldByName("連番").setAsInteger(serial);
        dm.TaPhoto.FieldByName("画像種別").setAsString("JPEG");
        dm.TaPhoto.FieldByName("分類").setAsString("cat");
        dm.TaPhoto.FieldByName("タイトル").setAsString(title);
        dm.TaPhoto.FieldByName("ファイル名").setAsString(path);
        dm.TaPhoto.Post();
        if (size.isEmpty())
            return;
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(QImage(size, QImage::Format_RGB32).save(&buffer, "JPEG"));
        dm.TaGazou.Insert();
        dm.TaGazouIntegerField().setAsInteger(serial);
        dm.TaGazouBlobField().setAsBytes(jpeg);
        dm.TaGazou.Post();
    }

    // How many view windows show with this title.
    static int shownViews(const QString &title)
    {
        int count = 0;
        for (QWidget *window : QApplication::topLevelWidgets())
            count += dynamic_cast<viewers::TFormView *>(window) && window->isVisible() && window->windowTitle() == title;
        return count;
    }

    std::unique_ptr<LumadexMain> program;
};

TEST_F(FrameCommandsTest, SingleAndMultiShowTheFileListsPictureInViewWindows)
{
    listPicture();
    viewers::ViewWindows &views = program->ViewWindows();
    program->Commands().BtSingleClick();
    EXPECT_TRUE(views.FSingleView);
    EXPECT_TRUE(views.FormView().isVisible());
    EXPECT_EQ(views.FormView().windowTitle(), "a.jpg (64 x 48)");

    program->Commands().BtMultiClick();
    EXPECT_FALSE(views.FSingleView);
    program->Commands().BtMultiClick();
    int shown = 0;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (dynamic_cast<viewers::TFormView *>(window) && window->isVisible()
            && window->windowTitle() == "a.jpg (64 x 48)")
            ++shown;
    EXPECT_EQ(shown, 3);
    EXPECT_TRUE(answerer.asked().isEmpty());
}

TEST_F(FrameCommandsTest, APageWithoutAPictureSaysSo)
{
    program->FormMain().ShowPage(core::MainPage::Host);
    program->Commands().BtSingleClick();
    EXPECT_EQ(answerer.texts(), QStringList{"画像を選択してください"});
    EXPECT_FALSE(program->ViewWindows().FormView().isVisible());
}

// The tool buttons and menu items wired to the search page, the web view and help, each
// with what it shows. No web page is loaded: the web view's commands stay on what needs none.
TEST_F(FrameCommandsTest, ForwardedCommandsReachTheirPages)
{
    TFormMain &window = program->FormMain();
    MainToolBar &tools = window.Tools();
    MainMenus &menus = window.Menus();
    database::DatabaseTab &photo = *window.Pages().TabPhoto;
    QList<QUrl> opened;
    program->Commands().Help().setOpener([&opened](const QUrl &url) {
        opened << url;
        return true;
    });
    program->FormSetting().EditStartURL()->setText("http://127.0.0.1:9/home.html");
    const auto comboText = [&] { return tools.ComboURL->currentText(); };
    const auto errors = [&] { return window.Pages().TabLog->MemoError->toPlainText(); };
    const auto shownPage = [&] { return window.Pages().currentWidget(); };
    const QString help = ProgramDataFolder() + "/help/";

    const struct {
        const char *name;
        std::function<void()> trigger;
        std::function<void()> check;
    } cases[] = {
        {"検索", [&] { tools.BtKensaku->click(); },
         [&] {
             EXPECT_EQ(shownPage(), &photo);
             EXPECT_EQ(photo.PagePhoto->currentWidget(), photo.TabKensaku);
         }},
        {"ホーム(&H) only fills the address box", [&] { menus.H1->trigger(); },
         [&] {
             EXPECT_EQ(comboText(), "http://127.0.0.1:9/home.html");
             EXPECT_EQ(shownPage(), &photo);
         }},
        {"サポート掲示版(&S) without an address", [&] { menus.S2->trigger(); },
         [&] { EXPECT_EQ(comboText(), "http://127.0.0.1:9/home.html"); }},
        {"戻る without a history", [&] { window.Pages().N2->trigger(); },
         [&] { EXPECT_EQ(comboText(), "http://127.0.0.1:9/home.html"); }},
        {"サポート掲示版(&S) with an address", [&] {
             store("Setting", "fmLumadex.SupportURL", "about:blank");
             menus.S2->trigger();
         },
         [&] {
             EXPECT_EQ(comboText(), "about:blank");
             EXPECT_EQ(shownPage(), window.Pages().TabWeb);
         }},
        {"Web表示(&W) of a refused address", [&] {
             tools.ComboURL->setCurrentText("mailto:someone@example.test");
             menus.WebW1->trigger();
         },
         [&] {
             EXPECT_EQ(shownPage(), window.Pages().TabWeb);
             EXPECT_EQ(errors(), "Refused : mailto:someone@example.test");
         }},
        {"目次(&C)", [&] { menus.Contents1->trigger(); },
         [&] { EXPECT_EQ(opened.value(0), QUrl::fromLocalFile(help + "index.html")); }},
        {"ｷｰﾜｰﾄﾞ検索(&K)", [&] { menus.K1->trigger(); },
         [&] { EXPECT_EQ(opened.value(1), QUrl::fromLocalFile(help + "keywords.html")); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.trigger();
        c.check();
    }
    EXPECT_TRUE(answerer.asked().isEmpty());
    // The shipped help pages and the animation are where the program looks for them.
    for (const QUrl &page : opened)
        EXPECT_TRUE(QFileInfo(page.toLocalFile()).isFile()) << page.toString().toStdString();
    QMovie *animation = tools.Animate1->movie();
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->fileName(), ProgramFile("cool.gif"));
    EXPECT_EQ(animation->currentFrameNumber(), 0) << "the first picture shows before any run";
    EXPECT_EQ(animation->currentImage().size(), QSize(60, 35));
    EXPECT_GT(animation->frameCount(), 1);
}

TEST(ProgramHelpTest, AMissingPageIsLoggedAndAPageWithoutAViewerShowsOnTheOwnWebView)
{
    support::ScratchDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkpath("help"));
    QFile page(folder.path() + "/help/index.html");
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();
    const struct {
        const char *name;
        void (ProgramHelp::*command)();
        bool viewerStarts;
        QString page;
        bool reported;
    } cases[] = {
        {"present", &ProgramHelp::Contents1Click, true, "index.html", false},
        {"no viewer", &ProgramHelp::Contents1Click, false, "index.html", false},
        {"missing", &ProgramHelp::K1Click, true, "keywords.html", true},
        {"missing, no viewer", &ProgramHelp::K1Click, false, "keywords.html", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        support::RecordingLog log;
        ProgramHelp help(log, folder.path());
        QList<QUrl> opened;
        help.setOpener([&](const QUrl &url) {
            opened << url;
            return c.viewerStarts;
        });
        QList<QUrl> ownView;
        help.setOwnView([&](const QUrl &url) { ownView << url; });

        (help.*c.command)();

        const QString path = folder.path() + "/help/" + c.page;
        EXPECT_EQ(log.errors, c.reported ? QStringList{"Help Error : " + path} : QStringList());
        EXPECT_EQ(opened.size(), c.page == "index.html" ? 1 : 0);
        const bool shownOnOwnView = c.page == "index.html" && !c.viewerStarts;
        EXPECT_EQ(ownView, shownOnOwnView ? QList<QUrl>{QUrl::fromLocalFile(path)} : QList<QUrl>());
    }
}

TEST_F(FrameCommandsTest, SettingsOpenOnThePageOfTheTargetAndExitEndsTheProgram)
{
    collect::TFormSetting &settings = program->FormSetting();
    program->Commands().BtSetteiClick();
    EXPECT_TRUE(settings.isVisible());
    EXPECT_EQ(settings.PageControl1()->currentWidget(), settings.TabHD());
    program->FormMain().setTargetWWW(true);
    program->Commands().BtSetteiClick();
    EXPECT_EQ(settings.PageControl1()->currentWidget(), settings.TabWWW());

    QSignalSpy closed(&program->FormMain(), &TFormMain::closed);
    program->FormMain().show();
    program->Commands().Exit1Click();
    EXPECT_EQ(closed.count(), 1);
}

// On the record page the picture commands show the current record's picture: "ﾃｰﾌﾞﾙ" in a new
// window each time, named by its first two user fields; single view in the one window, named by
// its path field.
TEST_F(FrameCommandsTest, OnTheRecordPageThePictureCommandsShowTheRecordsPicture)
{
    addRecord(1, "title", "f.jpg", QSize(30, 20));
    program->RecordPage().ShowOpenedRecord();
    database::DatabaseTab &tab = *program->FormMain().Pages().TabPhoto;
    program->FormMain().ShowPage(core::MainPage::Photo);
    tab.PagePhoto->setCurrentWidget(tab.TabGazou);

    program->Commands().BtTableClick();
    program->Commands().BtTableClick();
    EXPECT_EQ(shownViews("cat title (30 x 20)"), 2);
    program->Commands().BtSingleClick();
    EXPECT_EQ(program->ViewWindows().FormView().windowTitle(), "f.jpg (30 x 20)");
    EXPECT_TRUE(answerer.asked().isEmpty());

    // Another database page lays the search hits into the thumbnail grid instead; before any
    // search there is no result to lay: nothing is said and no window opens.
    tab.PagePhoto->setCurrentWidget(tab.TabShinkiDB);
    program->FormMain().Tools().BtTable->click();
    EXPECT_EQ(shownViews("cat title (30 x 20)"), 2);
    EXPECT_TRUE(answerer.asked().isEmpty()) << answerer.texts().join(" / ").toStdString();
    EXPECT_FALSE(program->FormMulti().isVisible());

    program->SearchPage().RunSearch();
    program->FormMain().Tools().BtTable->click();
    EXPECT_TRUE(program->FormMulti().isVisible());
    EXPECT_EQ(program->FormMulti().ArLabel->GetCntrl(0)->text(), "title f.jpg");
}

// On the search page the pop-up's 単独 and 複数 show the picture of the hit right-clicked, and
// nothing for a hit whose picture the panel cannot show.
TEST_F(FrameCommandsTest, OnTheSearchPageThePopupShowsTheRowsOwnPicture)
{
    addRecord(1, "one", "a.jpg", QSize(30, 20));
    addRecord(2, "two", "b.jpg", QSize(40, 10));
    addRecord(3, "three", "c.jpg", {});
    database::DatabaseTab &tab = *program->FormMain().Pages().TabPhoto;
    program->FormMain().ShowPage(core::MainPage::Photo);
    tab.PagePhoto->setCurrentWidget(tab.TabKensaku);
    database::SearchPage &search = program->SearchPage();
    search.RunSearch();
    const auto popupOn = [&](int row) {
        const QPoint at = search.DBGridQuery->visualRect(search.DBGridQuery->model()->index(row, 0)).center();
        QContextMenuEvent rightClick(QContextMenuEvent::Mouse, at, search.DBGridQuery->viewport()->mapToGlobal(at));
        QApplication::sendEvent(search.DBGridQuery->viewport(), &rightClick);
        search.PopQuery->close();
    };

    popupOn(1);
    search.N4->trigger();
    EXPECT_EQ(program->ViewWindows().FormView().windowTitle(), "b.jpg (40 x 10)");
    popupOn(2);
    search.N5->trigger();
    search.N4->trigger();
    EXPECT_EQ(shownViews("c.jpg (40 x 10)"), 0);
    EXPECT_EQ(program->ViewWindows().FormView().windowTitle(), "b.jpg (40 x 10)");
    popupOn(0);
    search.N5->trigger();
    EXPECT_EQ(shownViews("a.jpg (30 x 20)"), 1);
    EXPECT_TRUE(answerer.asked().isEmpty());
}

// "テーブル表示(&B)" opens the grid's settings window; its "再表示(&R)" lays the grid out and shows it.
TEST_F(FrameCommandsTest, TheGridSettingsCommandOpensTheSettingsWindowThatShowsTheGrid)
{
    viewers::TFormSetteiMulti &settings = program->FormSetteiMulti();
    EXPECT_FALSE(settings.isVisible());
    EXPECT_FALSE(program->FormMulti().isVisible());
    program->FormMain().Menus().B2->trigger();
    EXPECT_TRUE(settings.isVisible());
    settings.Button1->click();
    EXPECT_TRUE(program->FormMulti().isVisible());
    EXPECT_TRUE(answerer.asked().isEmpty());
}

// On the picture-address page the picture commands fetch the current row's address, which must
// name a JPEG picture.
TEST_F(FrameCommandsTest, OnThePictureAddressPageTheCurrentRowIsFetched)
{
    ASSERT_TRUE(program->ListWriters().WritePictureRecord("127.0.0.1", "http://127.0.0.1/a.gif", collect::opInsert,
                                                          core::mdNotVisited));
    program->DM3().TaLinkImg.Refresh();
    program->DM3().TaLinkImg.First();
    program->FormMain().ShowPage(core::MainPage::LinkImage);
    program->Commands().BtSingleClick();
    EXPECT_EQ(answerer.texts(), QStringList{"画像リストの画像ファイルを選択してください"});
}

// A registration shows the busy cursor until it ends: its box is asked while busy, and the
// cursor is back afterwards.
TEST_F(FrameCommandsTest, ARegistrationIsBusyUntilItEnds)
{
    QStringList askedWhileBusy;
    messages.setAnswerer([&](const ui::Message &message) {
        const QCursor *cursor = QApplication::overrideCursor();
        if (cursor && cursor->shape() == Qt::WaitCursor)
            askedWhileBusy << message.text;
        return ui::IDOK;
    });
    program->Registers().Button51->click();
    EXPECT_EQ(askedWhileBusy, QStringList{"リストに印をつけて下さい"});
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The file-list page's "登録(&I)" registers its marked files into the open database.
TEST_F(FrameCommandsTest, TheFileListsRegisterButtonRegistersTheMarkedFiles)
{
    listPicture();
    collect::TDM3 &dm3 = program->DM3();
    dm3.TaList.First();
    dm3.TaList.Edit();
    dm3.TaList.FieldByName("印").setAsString("〆");
    dm3.TaList.Post();
    RegisterGroups &groups = program->Registers();
    EXPECT_EQ(groups.EditDBNameFiles->text(), "Sample");
    groups.Button51->click();
    EXPECT_TRUE(answerer.asked().isEmpty());
    database::TDM &dm = program->DM();
    EXPECT_TRUE(dm.LocatePhoto(1));
    // The record page has followed the new record before the count is shown.
    QCoreApplication::processEvents();
    EXPECT_EQ(program->FormMain().STB().panel(0).text(), "登録完了 1件");
}
