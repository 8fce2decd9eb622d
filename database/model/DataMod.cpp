/*
 * Carries out the photo data module's table work over a db session. This covers opening tables for
 * a scope, finding photo rows by serial, keeping a catalogue of databases with password digests
 * and index mode, writing the item list that describes user fields, and grouping writes in one
 * transaction. TaPhoto, TaPhoto2 and TaGazou are retargeted together by database name, with the
 * picture table named from it. Edits and inserts go through postPendingRow. Several methods open
 * TaIndex, TaPhoto or TaItem and leave them open for later calls.
 */
#include "database/model/DataMod.h"

#include "database/model/FieldLetters.h"
#include "database/model/PhotoPassword.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/FieldValue.h"

namespace database {

// The table is opened only when it was closed, and only then closed again, so a table that was
// already open stays open after the scope.
OpenWhileInScope::OpenWhileInScope(db::Table &table) : table_(table), opened_(!table.Active())
{
    if (opened_)
        table_.Open();
}

OpenWhileInScope::~OpenWhileInScope()
{
    if (opened_)
        table_.Close();
}

namespace {

// Fills and posts the pending row of a cursor that the pages share; any failure cancels the
// row before it goes on, so the cursor is never left in edit or insert state.
template <typename Fill>
void postPendingRow(db::Table &table, Fill fill)
{
    try {
        fill();
        table.Post();
    } catch (...) {
        table.Cancel();
        throw;
    }
}

} // namespace

// TaPhoto, TaPhoto2, TaGazou, TaUser and TaModelGazou start without a table name. RetargetTables
// names the three photo tables.
TDM::TDM(db::Session &session, MessageReport showMessage)
    : TaPhoto(session, {}, kPhotoAlias), TaPhoto2(session, {}, kPhotoAlias), TaGazou(session, {}, kPhotoAlias),
      TaIndex(session, kCatalogueTable, kPhotoAlias), TaItem(session, kItemTable, kPhotoAlias),
      TaItemModel(session, kStandardItemTable, kPhotoAlias), TaModel(session, kStandardLayoutTable, kPhotoAlias),
      TaUser(session, {}, kPhotoAlias), TaModelGazou(session, {}, kPhotoAlias), QuPhoto(session, kPhotoAlias),
      session_(session), showMessage_(std::move(showMessage))
{
    QuPhoto.setSQL(QStringLiteral("select * from '_Photo'"));
}

void TDM::RetargetTables(const QString &databaseName)
{
    // The tables are closed before renaming, so none stays open on the previous database's table.
    for (db::Table *table : {&TaPhoto, &TaPhoto2, &TaGazou})
        table->Close();
    TaPhoto.setTableName(databaseName);
    TaPhoto2.setTableName(databaseName);
    TaGazou.setTableName(PictureTableName(databaseName));
}

void TDM::ProbeTables(const QString &databaseName)
{
    // Opening each table is the probe itself: a failing open throws out of here. Separate cursors
    // are used so the module's own cursors are left untouched.
    for (const QString &table : {databaseName, PictureTableName(databaseName)}) {
        db::Table probe(session_, table, kPhotoAlias);
        const OpenWhileInScope open(probe);
    }
}

bool TDM::LocatePhoto(int serial)
{
    TaPhoto.Open();
    // An empty index name selects the primary index, so FindKey searches by serial.
    // LocatePhotoKeepIndex keeps whatever index is set.
    TaPhoto.setIndexName(QString());
    return TaPhoto.FindKey({serial});
}

bool TDM::LocatePhotoKeepIndex(int serial)
{
    TaPhoto.Open();
    return TaPhoto.FindKey({serial});
}

int TDM::CountQueryRows(db::Query &query)
{
    query.First();
    return query.RecordCount();
}

int TDM::NextSerial()
{
    // The primary index chosen before the open, which then has no other order to leave.
    TaPhoto2.setIndexName(QString());
    const OpenWhileInScope open(TaPhoto2);
    TaPhoto2.Last();
    const QString last = TaPhoto2.FieldByName(kSerialField).AsString();
    // An empty serial gives 1; otherwise a last serial of 41 gives 42.
    return last.isEmpty() ? 1 : last.toInt() + 1;
}

bool TDM::AddCatalogueEntry(const QString &name, const QString &password, bool indexMode)
{
    TaIndex.Open();
    TaIndex.Insert();
    try {
        postPendingRow(TaIndex, [&] {
            TaIndex.FieldByName(kNameField).setAsString(name);
            // Only the digest of the password is stored.
            TaIndex.FieldByName(kPasswordField).setAsString(DigestPassword(password));
            TaIndex.FieldByName(kIndexModeField).setAsBoolean(indexMode);
        });
    } catch (const db::KeyViolation &) {
        // The name is catalogued already; any other refusal is the engine's error to report.
    }
    // Returns true even when the name was already catalogued. Other errors leave by exception.
    return true;
}

std::optional<CatalogueEntry> TDM::FindCatalogueEntry(const QString &name)
{
    TaIndex.Open();
    TaIndex.setIndexName(QString());
    if (!TaIndex.FindKey({name}))
        return std::nullopt;
    // Reports whether a password is set, not the stored value. The cursor is left on the found row
    // for CataloguePasswordMatches.
    return CatalogueEntry{!TaIndex.FieldByName(kPasswordField).AsString().isEmpty(),
                          TaIndex.FieldByName(kIndexModeField).AsBoolean()};
}

void TDM::DeleteCatalogueEntry(const QString &name)
{
    TaIndex.Open();
    TaIndex.setIndexName(QString());
    // Starting from the row FindNearest gives, deletion continues while the current row's name is
    // exactly name.
    TaIndex.FindNearest({name});
    while (!TaIndex.Eof() && TaIndex.FieldByName(kNameField).AsString() == name)
        TaIndex.Delete();
}

bool TDM::CatalogueNamesTable(const QString &table, const QString &except)
{
    // Names are compared in folded form, against each catalogued name and its picture table name,
    // so the given table collides with neither table of any other entry. except skips one entry,
    // matched exactly.
    const QString wanted = db::foldedTableName(table);
    // A separate cursor walks the catalogue, so TaIndex keeps its position and index.
    db::Table catalogue(session_, kCatalogueTable, kPhotoAlias);
    const OpenWhileInScope open(catalogue);
    for (catalogue.First(); !catalogue.Eof(); catalogue.Next()) {
        const QString name = catalogue.FieldByName(kNameField).AsString();
        if (name != except
            && (db::foldedTableName(name) == wanted || db::foldedTableName(PictureTableName(name)) == wanted))
            return true;
    }
    return false;
}

bool TDM::CatalogueHoldsName(const QString &name)
{
    TaIndex.Open();
    // Checks the name against the Name field's definition, not against any row.
    return db::holdsWhole(TaIndex.FieldByName(kNameField).Def(), name);
}

bool TDM::CataloguePasswordMatches(const QString &typed)
{
    // Compares against the row TaIndex is on, which FindCatalogueEntry must have found first.
    const QString stored = TaIndex.FieldByName(kPasswordField).AsString();
    if (!PasswordMatches(stored, typed))
        return false;
    // A stored value that IsLegacyPassword accepts is replaced, once it has matched, by the digest
    // of the typed text.
    if (IsLegacyPassword(stored))
        SetCataloguePassword(typed);
    return true;
}

void TDM::SetCataloguePassword(const QString &typed)
{
    TaIndex.Edit();
    postPendingRow(TaIndex, [&] { TaIndex.FieldByName(kPasswordField).setAsString(DigestPassword(typed)); });
}

bool TDM::WriteItem(const QString &name, const QString &letter, int width, int itemNo)
{
    TaItem.Open();
    // The range is cancelled before FindKey, so the search covers every item row.
    TaItem.CancelRange();
    const bool found = TaItem.FindKey({itemNo});
    if (found)
        TaItem.Edit();
    else
        TaItem.Insert();
    postPendingRow(TaItem, [&] {
        // The item number is written only on insert; an edited row keeps its key.
        if (!found)
            TaItem.FieldByName(kItemNoField).setAsInteger(itemNo);
        TaItem.FieldByName(kItemNameField).setAsString(name);
        TaItem.FieldByName(kLetterField).setAsString(letter);
        TaItem.FieldByName(kWidthField).setAsInteger(width);
    });
    // True only when a new row was inserted, which LoadStandardItems counts.
    return !found;
}

bool TDM::AddUserFieldDef(const QString &name, const QString &letter, int width)
{
    const std::optional<db::FieldType> type = FieldTypeOfLetter(letter);
    if (!type) {
        // An unknown type letter adds no field and gives false.
        showMessage_(QStringLiteral("属性エラー"));
        return false;
    }
    try {
        TaUser.fieldDefs().Add(name, *type, width, false);
    } catch (const db::DatabaseError &) {
        // A refused definition leaves the field out of the table to be created.
    }
    return true;
}

void TDM::LoadItemsFromTable()
{
    TaPhoto.Open();
    for (int i = kFixedFieldCount; i < TaPhoto.FieldCount(); ++i) {
        const db::FieldDef &field = TaPhoto.fieldDef(i);
        // The first field after the fixed ones, at index kFixedFieldCount, becomes item 1, and the
        // next becomes item 2.
        WriteItem(field.name, LetterOfFieldType(field.type), field.size, i - (kFixedFieldCount - 1));
    }
}

void TDM::EmptyItemList()
{
    // EmptyTable runs on the closed table, which is then reopened for WriteItem.
    TaItem.Close();
    TaItem.EmptyTable();
    TaItem.Open();
}

bool TDM::LoadStandardItems()
{
    EmptyItemList();
    const OpenWhileInScope open(TaItemModel);
    int added = 0;
    // The walk stops at the first row outside the standard set, so it depends on those rows coming
    // first in the table's order.
    for (TaItemModel.First(); !TaItemModel.Eof() && TaItemModel.FieldByName(kNameField).AsString() == kStandardItemSet;
         TaItemModel.Next()) {
        const int itemNo = TaItemModel.FieldByName(kItemNoField).AsInteger();
        // Rows numbered 0 or below are skipped. Only inserts are counted, so a repeated item
        // number adds nothing.
        if (itemNo > 0
            && WriteItem(TaItemModel.FieldByName(kItemNameField).AsString(),
                         TaItemModel.FieldByName(kLetterField).AsString(),
                         TaItemModel.FieldByName(kWidthField).AsInteger(), itemNo))
            ++added;
    }
    // False when nothing was added, including when the standard set has no rows.
    return added > 0;
}

void TDM::WriteAllOrNothing(const std::function<void()> &writes)
{
    try {
        session_.database(kPhotoAlias).transaction(writes);
    } catch (...) {
        // Cancel drops a row still in edit or insert state on both photo cursors before the error
        // goes on to the caller.
        for (db::Table *table : {&TaGazou, &TaPhoto}) {
            table->Cancel();
            // A row posted inside the transaction is gone again.
            if (table->Active())
                table->Refresh();
        }
        throw;
    }
}

} // namespace database
