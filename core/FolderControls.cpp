/*
 * Fills the shared combo boxes and selects an item, with each item's data holding the value that
 * the selection compares.
 */
#include "core/FolderControls.h"

#include "core/DrivePlaces.h"

#include <QComboBox>

namespace core {

void FillFilterList(QComboBox &list, std::span<const FileFilter> filters)
{
    for (const FileFilter &filter : filters)
        list.addItem(QString::fromLatin1(filter.caption), QString::fromLatin1(filter.mask));
}

void FillDriveList(QComboBox &list)
{
    for (const QString &place : DrivePlaces())
        list.addItem(place, place);
}

void ShowDriveHolding(QComboBox &list, const QString &folder)
{
    QStringList places;
    for (int item = 0; item < list.count(); ++item)
        places << list.itemData(item).toString();
    // The places are rebuilt from item data, so PlaceHolding's index is the item's index. An index
    // of -1 clears the selection.
    list.setCurrentIndex(int(PlaceHolding(places, folder)));
}

} // namespace core
