#pragma once
// The drive list and the filter list that the folder windows (the folder chooser, the picture
// browser) share: each combo box item holds its value (a place, a mask) as its data.

#include <QString>
#include <span>

class QComboBox;

namespace core {

struct FileFilter {
    const char *caption;
    const char *mask;
};

void FillFilterList(QComboBox &list, std::span<const FileFilter> filters);

// The places of DrivePlaces().
void FillDriveList(QComboBox &list);
// Shows the place that holds `folder` most closely; none when no place does.
void ShowDriveHolding(QComboBox &list, const QString &folder);

} // namespace core
