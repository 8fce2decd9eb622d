/*
 * Moves an entry to the top of a combo box's list while keeping the text being edited.
 */
#include "platform/ui/ComboHistory.h"

#include <QComboBox>

namespace ui {

void PutOnTop(QComboBox &combo, const QString &entry)
{
    const QString text = combo.currentText();
    const int at = combo.findText(entry, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // Already on top: the list stays as it is.
    if (at == 0)
        return;
    if (at > 0)
        combo.removeItem(at);
    combo.insertItem(0, entry);
    // Removing and inserting items can change the edited text, so it is put back.
    combo.setCurrentText(text);
}

} // namespace ui
