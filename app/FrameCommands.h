#pragma once
// The commands that belong to the main window's frame: show the picture that the active page
// has selected, in the one view window (single) or in a new one (multi); the settings window
// on the page of the current target; the about box; leaving the program.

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
class ViewWindows;
}

class FrameCommands final {
public:
    // The file list page and the record page may be missing when their creation failed.
    FrameCommands(TFormMain &frame, viewers::ViewWindows &views, collect::FileListPage *fileList,
                  database::RecordPage *recordPage, collect::TFormSetting &FormSetting, TFormVersion &FormVersion,
                  ui::MessageService &messages);

    void BtSingleClick();
    void BtMultiClick();
    void ShowSelectedPicture();
    void BtTableClick();
    void BtSetteiClick();
    void About1Click();
    void Exit1Click();

    // Connects the tool buttons and menu items of these commands.
    void connect();

private:
    bool recordPageShown() const;

    TFormMain &frame_;
    collect::TFormSetting &FormSetting_;
    TFormVersion &FormVersion_;
    viewers::ViewWindows &views_;
    collect::FileListPage *fileList_;
    database::RecordPage *recordPage_;
    ui::MessageService &messages_;
};
