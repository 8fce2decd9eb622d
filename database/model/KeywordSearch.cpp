/*
 * Builds the keyword search statement from the conditions and the open database, then runs it on
 * QuPhoto and counts the hits.
 */
#include "database/model/KeywordSearch.h"

#include "database/model/DataMod.h"
#include "database/model/PhotoDatabase.h"
#include "platform/db/Database.h"

namespace database {

SearchStatement BuildSearch(TDM &dm, const PhotoDatabase &open, const SearchConditions &conditions)
{
    const QString &table = open.OpenDatabaseName();
    SearchTarget target{table, dm.session().database(kPhotoAlias).fieldNames(table), {}};
    // Each result field takes, in turn, the label of slot 8 onward; a slot past 23 gives the empty
    // label.
    for (int i = 0; i < int(target.resultFields.size()); ++i)
        target.resultFields[size_t(i)] = open.ItemName(PhotoDatabase::kFirstUserFieldSlot + i);
    return SearchStatement(conditions, target);
}

int RunSearch(TDM &dm, const PhotoDatabase &open, const SearchConditions &conditions)
{
    dm.QuPhoto.Close();
    BuildSearch(dm, open, conditions).applyTo(dm.QuPhoto);
    dm.QuPhoto.Open();
    return TDM::CountQueryRows(dm.QuPhoto);
}

} // namespace database
