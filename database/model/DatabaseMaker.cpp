#include "database/model/DatabaseMaker.h"

#include "database/model/DataMod.h"
#include "database/model/PhotoLayout.h"
#include "database/model/PhotoTables.h"
#include "platform/db/TableDef.h"

namespace database {
namespace {

// Points a creating cursor at a new table and clears what it was to create before.
void startTable(db::Table &table, const QString &name)
{
    table.Close();
    table.setTableName(name);
    table.fieldDefs().Clear();
    table.indexDefs().Clear();
}

// A table that no catalogue row names is left over from a creation that stopped before its
// catalogue row was written. A named one belongs to a database and stays: creating over it
// then fails with the engine's error.
void createReplacing(TDM &dm, db::Table &table)
{
    if (table.Exists() && !dm.CatalogueNamesTable(table.TableName()))
        table.DeleteTable();
    table.CreateTable();
}

} // namespace

DatabaseMaker::DatabaseMaker(TDM &dm, TextReport showMessage, TextReport showStatus)
    : dm_(dm), showMessage_(std::move(showMessage)), showStatus_(std::move(showStatus))
{
}

bool DatabaseMaker::CheckDatabaseName(const QString &name)
{
    // The name as the engine names the record table: a shared table's name begins with "_",
    // a picture table's ends with it.
    const QString table = db::canonicalTableName(name);
    if (table.startsWith(QLatin1Char('_')) || table.endsWith(QLatin1Char('_')) || !dm_.CatalogueHoldsName(name)) {
        showMessage_(QStringLiteral("ＤＢ名称不正"));
        return false;
    }
    if (table.isEmpty()) {
        showMessage_(QStringLiteral("ＤＢ名称を設定してください"));
        return false;
    }
    if (dm_.CatalogueNamesTable(name) || dm_.CatalogueNamesTable(PictureTableName(name))) {
        showMessage_(QStringLiteral("ＤＢが既に存在します"));
        return false;
    }
    return true;
}

bool DatabaseMaker::CreateDatabase(const NewDatabase &spec)
{
    startTable(dm_.TaUser, spec.name);
    dm_.TaModel.Open();
    if (spec.layout == RecordLayout::Standard) {
        for (const db::FieldDef &field : dm_.TaModel.fieldDefs())
            dm_.TaUser.fieldDefs().Add(field.name, field.type, field.size, field.required);
    } else if (!CreateUserFieldDefs()) {
        dm_.TaModel.Close();
        return false;
    }
    AddSerialIndex(dm_.TaUser.indexDefs());
    createReplacing(dm_, dm_.TaUser);
    dm_.TaModel.Close();
    CreatePictureTable(spec.name);

    if (spec.layout == RecordLayout::Standard && !dm_.LoadStandardItems()) {
        showMessage_(QStringLiteral("Model DB Not Found"));
        return false;
    }
    return dm_.AddCatalogueEntry(spec.name, spec.password, spec.indexMode);
}

bool DatabaseMaker::CreateUserFieldDefs()
{
    DefineFixedFields(dm_.TaUser.fieldDefs());
    dm_.TaItem.Open();
    if (dm_.TaItem.State() == db::DatasetState::Edit || dm_.TaItem.State() == db::DatasetState::Insert)
        dm_.TaItem.Post();
    dm_.TaItem.CancelRange();
    dm_.TaItem.setIndexName(QString());
    for (dm_.TaItem.First(); !dm_.TaItem.Eof(); dm_.TaItem.Next()) {
        if (!dm_.AddUserFieldDef(dm_.TaItem.FieldByName(kItemNameField).AsString(),
                                 dm_.TaItem.FieldByName(kLetterField).AsString(),
                                 dm_.TaItem.FieldByName(kWidthField).AsInteger()))
            return false;
    }
    showStatus_(QStringLiteral("テーブル項目 更新完了"));
    return true;
}

void DatabaseMaker::CreatePictureTable(const QString &name)
{
    db::Table &picture = dm_.TaModelGazou;
    startTable(picture, PictureTableName(name));
    DefinePictureTable(picture.fieldDefs(), picture.indexDefs());
    createReplacing(dm_, picture);
    picture.Close();
}

void DatabaseMaker::DeleteDatabase(const QString &name)
{
    for (db::Table *table : {&dm_.TaPhoto, &dm_.TaPhoto2, &dm_.TaGazou})
        table->Close();
    // A table another catalogue row names too stays for that database.
    for (const QString &table : {name, PictureTableName(name)}) {
        if (!dm_.CatalogueNamesTable(table, name))
            db::Table(dm_.session(), table, kPhotoAlias).DeleteTable();
    }
    dm_.DeleteCatalogueEntry(name);
    dm_.TaItem.Close();
}

bool DatabaseMaker::SetOrCheckPassword(const QString &name, const QString &password)
{
    if (name.isEmpty()) {
        showMessage_(QStringLiteral("データベース未設定"));
        return false;
    }
    const std::optional<CatalogueEntry> entry = dm_.FindCatalogueEntry(name);
    if (!entry) {
        showMessage_(QStringLiteral("データベース該当なし"));
        return false;
    }
    if (!entry->hasPassword) {
        dm_.SetCataloguePassword(password);
        return true;
    }
    if (dm_.CataloguePasswordMatches(password))
        return true;
    showMessage_(QStringLiteral("パスワードが違います"));
    return false;
}

} // namespace database
