#pragma once
// The main window's folder command: the folder to scan chosen in the folder chooser, written
// into the folder box and the settings window's start folder, with the folders chosen since
// the program started at the top of the folder box's list, most recent first.

#include <QString>

namespace core {
class MainFrame;
}

namespace collect {

class TFormSelectDir;
class TFormSetting;

class FolderCommand final {
public:
    FolderCommand(core::MainFrame &frame, TFormSelectDir &FormSelectDir, TFormSetting &FormSetting)
        : frame_(frame), FormSelectDir_(FormSelectDir), FormSetting_(FormSetting)
    {
    }

    // A cancelled choice changes nothing.
    void BtDirectoryClick();
    // Puts `folder` at the top of the folder box's list, once.
    void AddFolderHistory(const QString &folder);

private:
    core::MainFrame &frame_;
    TFormSelectDir &FormSelectDir_;
    TFormSetting &FormSetting_;
};

} // namespace collect
