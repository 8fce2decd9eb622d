#include "database/model/KeywordSearch.h"

#include "database/model/DataMod.h"
#include "database/model/PhotoDatabase.h"
#include "platform/db/TableDef.h"

namespace database {
namespace {

QStringList liveFields(db::Session &session, const QString &table)
{
    db::Query columns(session, kPhotoAlias);
    columns.setSQL(QStringLiteral("SELECT name FROM pragma_table_info(:table)"));
    columns.setParam(QStringLiteral("table"), db::canonicalTableName(table));
    columns.Open();
    QStringList fields;
    for (columns.First(); !columns.Eof(); columns.Next())
        fields << columns.Fields(0).AsString();
    return fields;
}

} // namespace

SearchStatement BuildSearch(TDM &dm, const PhotoDatabase &open, const SearchConditions &conditions)
{
    SearchTarget target{open.OpenDatabaseName(), liveFields(dm.session(), open.OpenDatabaseName()), {}};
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
