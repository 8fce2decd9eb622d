/*
 * Holds the open database's name, its mode and its user-field labels; setOpened records an open,
 * and BindUserFields refills the labels from a record table's field definitions.
 */
#include "database/model/PhotoDatabase.h"

#include "database/model/PhotoTables.h"
#include "platform/db/Dataset.h"

#include <algorithm>

namespace database {

void PhotoDatabase::setOpened(const QString &name, bool indexMode)
{
    openDatabaseName_ = name;
    indexMode_ = indexMode;
}

const QString &PhotoDatabase::ItemName(int slot) const
{
    static const QString none;
    const int i = slot - kFirstUserFieldSlot;
    // Slot 8 maps to entry 0 and slot 23 to entry 15; any other slot gives the one shared empty
    // string.
    return i >= 0 && i < kUserFieldSlots ? itemNames_[size_t(i)] : none;
}

void PhotoDatabase::BindUserFields(const db::Dataset &recordTable)
{
    ClearUserFields();
    const int userFields = std::min(recordTable.FieldCount() - kFixedFieldCount, kUserFieldSlots);
    for (int i = 0; i < userFields; ++i)
        itemNames_[size_t(i)] = recordTable.fieldDef(kFixedFieldCount + i).name;
}

void PhotoDatabase::ClearUserFields() { itemNames_.fill(QString()); }

} // namespace database
