/*
 * Handles the folder button. A folder chosen in the chooser becomes the settings window's start
 * folder, goes to the top of the folder box's history, and becomes the box's current text. A
 * cancelled choice returns before anything changes.
 */
#include "collect/folder/FolderCommand.h"

#include "collect/folder/LmSelDir.h"
#include "collect/settings/LmSettin.h"
#include "core/MainFrame.h"
#include "platform/ui/ComboHistory.h"

#include <QComboBox>
#include <QLineEdit>

namespace collect {

void FolderCommand::BtDirectoryClick()
{
    const std::optional<QString> folder = FormSelectDir_.ChooseFolder();
    if (!folder)
        return;
    FormSetting_.EditStart()->setText(*folder);
    AddFolderHistory(*folder);
    frame_.ComboDirectory().setCurrentText(*folder);
}

void FolderCommand::AddFolderHistory(const QString &folder) { ui::PutOnTop(frame_.ComboDirectory(), folder); }

} // namespace collect
