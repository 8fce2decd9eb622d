#include "collect/folder/FolderCommand.h"

#include "collect/folder/LmSelDir.h"
#include "collect/settings/LmSettin.h"
#include "core/MainFrame.h"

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

void FolderCommand::AddFolderHistory(const QString &folder)
{
    QComboBox &combo = frame_.ComboDirectory();
    // The text being edited stays as it is; only the list changes.
    const QString text = combo.currentText();
    const int at = combo.findText(folder, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (at == 0)
        return;
    if (at > 0)
        combo.removeItem(at);
    combo.insertItem(0, folder);
    combo.setCurrentText(text);
}

} // namespace collect
