#pragma once
// The list of an address or folder box as a history: the entry used last on top, each once.

class QComboBox;
class QString;

namespace ui {

// Puts `entry` at the top of `combo`'s list, moving it there when it is listed already. The
// text being edited stays as it is; only the list changes.
void PutOnTop(QComboBox &combo, const QString &entry);

} // namespace ui
