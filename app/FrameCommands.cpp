/*
 * Holds the frame-level commands and decides what a picture command acts on from the main page and
 * sub-page that are shown. BtSingleClick and BtMultiClick only set the view mode on the view
 * windows and then share ShowSelectedPicture. The page pointers and optional callbacks may be
 * empty; they are set from outside and checked at each call. connectControls attaches all of these
 * commands through one GuardedConnector on the frame.
 */
#include "app/FrameCommands.h"

#include "app/ImageToolButton.h"
#include "app/LmMainDB.h"
#include "app/LmVersio.h"
#include "app/MainMenus.h"
#include "app/MainPages.h"
#include "app/MainToolBar.h"
#include "app/ProgramFiles.h"
#include "collect/folder/FileListPage.h"
#include "collect/settings/LmSettin.h"
#include "core/MainFrame.h"
#include "database/pages/DatabaseTab.h"
#include "database/pages/RecordPage.h"
#include "platform/ui/GuardedConnector.h"
#include "platform/ui/MessageBox.h"
#include "viewers/LmSetMul.h"
#include "viewers/ViewWindows.h"

#include <QAction>
#include <QTabWidget>

FrameCommands::FrameCommands(TFormMain &frame, viewers::ViewWindows &views, collect::FileListPage *fileList,
                             database::RecordPage *recordPage, viewers::TFormSetteiMulti &FormSetteiMulti,
                             collect::TFormSetting &FormSetting, TFormVersion &FormVersion,
                             ui::MessageService &messages)
    : frame_(frame), FormSetting_(FormSetting), FormVersion_(FormVersion), views_(views), fileList_(fileList),
      recordPage_(recordPage), FormSetteiMulti_(FormSetteiMulti), messages_(messages),
      help_(frame, ProgramDataFolder())
{
}

// Single has two sources and multi three. Each lambda captures this while the connections live as
// long as frame_, so these commands must not be destroyed before the frame.
void FrameCommands::connectControls()
{
    MainToolBar &tools = frame_.Tools();
    MainMenus &menus = frame_.Menus();
    const ui::GuardedConnector on(&frame_, messages_);
    const auto single = [this] { BtSingleClick(); };
    const auto multi = [this] { BtMultiClick(); };
    on(tools.BtSingle, &QToolButton::clicked, single);
    on(menus.S4, &QAction::triggered, single);
    on(tools.BtMulti, &QToolButton::clicked, multi);
    on(menus.M2, &QAction::triggered, multi);
    on(menus.T4, &QAction::triggered, multi);
    on(tools.BtTable, &QToolButton::clicked, [this] { BtTableClick(); });
    on(tools.BtSettei, &QToolButton::clicked, [this] { BtSetteiClick(); });
    on(tools.BtKensaku, &QToolButton::clicked, [this] { BtKensakuClick(); });
    on(menus.Contents1, &QAction::triggered, [this] { help_.Contents1Click(); });
    on(menus.K1, &QAction::triggered, [this] { help_.K1Click(); });
    on(menus.B2, &QAction::triggered, [this] { B2Click(); });
    on(menus.About1, &QAction::triggered, [this] { About1Click(); });
    on(menus.Exit1, &QAction::triggered, [this] { Exit1Click(); });
}

void FrameCommands::BtTableClick()
{
    // Off the database tab, the table command does nothing.
    if (!frame_.IsPageShown(core::MainPage::Photo))
        return;
    // Example: database tab on its record page → that record's picture. On the search page or any
    // other sub-page → FillMultiView, which itself does nothing without a search result.
    if (recordPageShown()) {
        if (recordPage_)
            recordPage_->ViewCurrentRecord();
    } else if (FillMultiView) {
        FillMultiView();
    }
}

void FrameCommands::BtSetteiClick()
{
    // The settings window opens on the tab of the current target: TabWWW when TargetWWW is set,
    // TabHD otherwise.
    FormSetting_.PageControl1()->setCurrentWidget(frame_.TargetWWW() ? FormSetting_.TabWWW() : FormSetting_.TabHD());
    FormSetting_.show();
    FormSetting_.raise();
    FormSetting_.activateWindow();
}

void FrameCommands::BtKensakuClick()
{
    const database::DatabaseTab &tab = *frame_.Pages().TabPhoto;
    frame_.ShowPage(core::MainPage::Photo);
    tab.PagePhoto->setCurrentWidget(tab.TabKensaku);
}

void FrameCommands::B2Click()
{
    FormSetteiMulti_.show();
    FormSetteiMulti_.raise();
}

void FrameCommands::About1Click() { FormVersion_.exec(); }

void FrameCommands::Exit1Click() { frame_.close(); }

void FrameCommands::BtSingleClick()
{
    // The mode is stored on the view windows before the shared show path runs. Single and multi
    // differ only in this flag.
    views_.FSingleView = true;
    ShowSelectedPicture();
}

void FrameCommands::BtMultiClick()
{
    views_.FSingleView = false;
    ShowSelectedPicture();
}

bool FrameCommands::recordPageShown() const
{
    const database::DatabaseTab &tab = *frame_.Pages().TabPhoto;
    // Both conditions are needed, because PagePhoto keeps TabGazou as its current sub-page while
    // another main page is shown.
    return frame_.IsPageShown(core::MainPage::Photo) && tab.PagePhoto->currentWidget() == tab.TabGazou;
}

void FrameCommands::ShowSelectedPicture()
{
    // The checks run in priority order and the first match returns, even when its page pointer or
    // callback is missing. Such a case does nothing rather than falling through to the message.
    // Example: database tab on its new-database sub-page → the Photo branch matches and returns
    // silently.
    if (recordPageShown()) {
        if (recordPage_)
            recordPage_->ShowRecordPicture();
        return;
    }
    if (frame_.IsPageShown(core::MainPage::LinkImage)) {
        if (ShowPictureUrl)
            ShowPictureUrl();
        return;
    }
    if (frame_.IsPageShown(core::MainPage::Photo)) {
        const database::DatabaseTab &tab = *frame_.Pages().TabPhoto;
        if (tab.PagePhoto->currentWidget() == tab.TabKensaku && ShowSearchPicture)
            ShowSearchPicture();
        return;
    }
    if (frame_.IsPageShown(core::MainPage::List) && fileList_) {
        fileList_->ShowListPicture();
        return;
    }
    // Reached only when no shown page matched, or when the list page is shown without a file list.
    messages_.show(QStringLiteral("画像を選択してください"));
}
