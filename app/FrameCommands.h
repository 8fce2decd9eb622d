#pragma once
// The commands that belong to the main window's frame: show the picture that the active page
// has selected, in the one view window (single) or in a new one (multi); the settings window
// on the page of the current target; the search page; help; the about box; leaving the program.

#include "app/ProgramHelp.h"

#include <functional>

class TFormMain;
class TFormVersion;

namespace collect {
class FileListPage;
class TFormSetting;
}
namespace core {
class MainFrame;
}
namespace database {
class RecordPage;
}
namespace ui {
class MessageService;
}
namespace viewers {
class TFormSetteiMulti;
class ViewWindows;
}

class FrameCommands final {
public:
    // The pages given by pointer are missing when the data file could not be opened.
    FrameCommands(TFormMain &frame, viewers::ViewWindows &views, collect::FileListPage *fileList,
                  database::RecordPage *recordPage, viewers::TFormSetteiMulti &FormSetteiMulti,
                  collect::TFormSetting &FormSetting, TFormVersion &FormVersion, ui::MessageService &messages);

    void BtSingleClick();
    void BtMultiClick();
    void ShowSelectedPicture();
    // On the record page its record's picture; on the other database pages the search hits
    // go into the thumbnail grid through FillMultiView, unset while the search page is missing.
    void BtTableClick();
    std::function<void()> FillMultiView;
    // The picture-address page's current picture, fetched on the single-fetch channel, and the
    // search page's hit picture in a view window; unset while those pages are missing.
    std::function<void()> ShowPictureUrl;
    std::function<void()> ShowSearchPicture;
    void BtSetteiClick();
    // The search page, without running a search.
    void BtKensakuClick();
    // The thumbnail grid's settings window, not modal.
    void B2Click();
    void About1Click();
    void Exit1Click();
    ProgramHelp &Help() { return help_; }

    // Connects the tool buttons and menu items of these commands.
    void connectControls();

private:
    bool recordPageShown() const;

    TFormMain &frame_;
    collect::TFormSetting &FormSetting_;
    TFormVersion &FormVersion_;
    viewers::ViewWindows &views_;
    collect::FileListPage *fileList_;
    database::RecordPage *recordPage_;
    viewers::TFormSetteiMulti &FormSetteiMulti_;
    ui::MessageService &messages_;
    ProgramHelp help_;
};
