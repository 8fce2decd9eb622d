// The frame's own commands: showing the selected picture, the settings window, leaving.

#include "tests/support/StartupFixture.h"

#include "app/DatabaseTab.h"
#include "app/FrameCommands.h"
#include "app/ImageToolButton.h"
#include "app/MainMenus.h"
#include "app/MainPages.h"
#include "app/RegisterGroups.h"
#include "app/MainToolBar.h"
#include "collect/folder/FileListPage.h"
#include "collect/folder/FolderFiles.h"
#include "collect/folder/FolderScan.h"
#include "collect/lists/DataMd3.h"
#include "collect/lists/ListWriters.h"
#include "collect/settings/LmSettin.h"
#include "database/model/DataMod.h"
#include "database/pages/RecordPage.h"
#include "database/pages/SearchPage.h"
#include "kit/StdArr.h"
#include "platform/ui/StatusBar.h"
#include "viewers/LmMulti.h"
#include "viewers/LmSetMul.h"
#include "viewers/LmView.h"
#include "viewers/ViewWindows.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QToolButton>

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
    database::TDM &dm = program->DM();
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(QImage(30, 20, QImage::Format_RGB32).save(&buffer, "JPEG"));
    }
    dm.TaPhoto.Append();
    dm.TaPhoto.FieldByName("連番").setAsInteger(1);
    dm.TaPhoto.FieldByName("画像種別").setAsString("JPEG");
    dm.TaPhoto.FieldByName("分類").setAsString("cat");
    dm.TaPhoto.FieldByName("タイトル").setAsString("title");
    dm.TaPhoto.FieldByName("ファイル名").setAsString("f.jpg");
    dm.TaPhoto.Post();
    dm.TaGazou.Insert();
    dm.TaGazouIntegerField().setAsInteger(1);
    dm.TaGazouBlobField().setAsBytes(jpeg);
    dm.TaGazou.Post();
    program->RecordPage().ShowOpenedRecord();
    DatabaseTab &tab = *program->FormMain().Pages().TabPhoto;
    program->FormMain().ShowPage(core::MainPage::Photo);
    tab.PagePhoto->setCurrentWidget(tab.TabGazou);

    const auto shown = [](const QString &title) {
        int count = 0;
        for (QWidget *window : QApplication::topLevelWidgets())
            count += dynamic_cast<viewers::TFormView *>(window) && window->isVisible() && window->windowTitle() == title;
        return count;
    };
    program->Commands().BtTableClick();
    program->Commands().BtTableClick();
    EXPECT_EQ(shown("cat title (30 x 20)"), 2);
    program->Commands().BtSingleClick();
    EXPECT_EQ(program->ViewWindows().FormView().windowTitle(), "f.jpg (30 x 20)");
    EXPECT_TRUE(answerer.asked().isEmpty());

    // Another database page lays the search hits into the thumbnail grid instead; before any
    // search there is no result to lay, which is reported, and no window opens.
    tab.PagePhoto->setCurrentWidget(tab.TabShinkiDB);
    program->FormMain().Tools().BtTable->click();
    EXPECT_EQ(shown("cat title (30 x 20)"), 2);
    EXPECT_EQ(answerer.asked().size(), 1);
    EXPECT_FALSE(program->FormMulti().isVisible());

    program->SearchPage().RunSearch();
    program->FormMain().Tools().BtTable->click();
    EXPECT_TRUE(program->FormMulti().isVisible());
    EXPECT_EQ(program->FormMulti().ArLabel->GetCntrl(0)->text(), "title f.jpg");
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
