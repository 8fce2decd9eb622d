/*
 * Registers the rows marked "〆" in TaList2 or TaLinkImg2 into the open photo database, once a
 * database has been chosen. Both public entry points hand a per-row callback to
 * registerMarkedRows, which runs one RegistrationBatch around forEachMarked and reports the counts
 * to the frame. A row is deleted only after its registration succeeds and deletion was asked for;
 * the deletion leaves the next row current, so the walk does not advance then.
 */
#include "collect/register/MarkedRegistration.h"

#include "collect/lists/CrawlTables.h"
#include "collect/lists/DataMd3.h"
#include "collect/lists/FileListTable.h"
#include "collect/lists/ListText.h"
#include "collect/register/RegistrationBatch.h"
#include "core/LinkMode.h"
#include "database/model/PhotoDatabase.h"
#include "database/model/PictureRegistrar.h"

#include <functional>

namespace collect {
namespace {

// Hands each row marked exactly "〆" to `handle`, which answers whether it deleted the row, so
// that the row after it, now current, is examined next. Returns the number of marked rows.
int forEachMarked(db::Table &table, const std::function<bool()> &handle)
{
    table.Open();
    int marked = 0;
    table.First();
    while (!table.Eof()) {
        if (table.FieldByName(core::kMarkField).AsString() == core::kMark) {
            ++marked;
            if (handle())
                continue;
        }
        table.Next();
    }
    return marked;
}

} // namespace

MarkedRegistration::MarkedRegistration(TDM3 &dm3, database::PictureRegistrar &registrar,
                                       const database::PhotoDatabase &photo, RegistrationFrame &frame)
    : dm3_(dm3), registrar_(registrar), photo_(photo), frame_(frame)
{
}

void MarkedRegistration::RegisterMarkedFiles(bool deleteRegistered)
{
    if (!databaseChosen())
        return;
    db::Table &table = dm3_.TaList2;
    registerMarkedRows(table, deleteRegistered, [&](RegistrationBatch &batch) {
        return RegisterListFile({}, table.FieldByName(kFullPathField).AsString(),
                                table.FieldByName(kCreatedField).AsDateTime(),
                                table.FieldByName(kSizeField).AsLargeInt(), deleteRegistered, batch);
    });
}

bool MarkedRegistration::RegisterListFile(const QString &title, const QString &path, const QDateTime &date,
                                          qint64 size, bool deleteRegistered, RegistrationBatch &batch)
{
    if (!registrar_.RegisterPicture(title, {}, path, size, date))
        return false;
    if (deleteRegistered)
        dm3_.TaList2.Delete();
    // The batch gets the path only when the row was deleted and the database is not in index mode;
    // otherwise it gets an empty string.
    batch.Registered(deleteRegistered && !photo_.IndexMode() ? path : QString());
    return true;
}

void MarkedRegistration::RegisterMarkedAddresses(bool deleteRows)
{
    if (!databaseChosen())
        return;
    // Address rows are registered only into an index-mode database; any other database stops here
    // with a message.
    if (!photo_.IndexMode()) {
        frame_.ShowMessage(QStringLiteral("登録できるのは、索引方式のデータベースのみです"));
        return;
    }
    db::Table &table = dm3_.TaLinkImg2;
    registerMarkedRows(table, deleteRows, [&](RegistrationBatch &batch) {
        const QString address = AddressDisplay(table.FieldByName(kUrlField).AsString().toLatin1());
        if (!registrar_.RegisterUrlRecord(address, table.FieldByName(kDateField).AsDateTime()))
            return false;
        if (deleteRows)
            table.Delete();
        batch.Registered({});
        return true;
    });
}

bool MarkedRegistration::databaseChosen()
{
    if (photo_.DatabaseChosen())
        return true;
    frame_.ShowMessage(QStringLiteral("DB名称を選択してください"));
    return false;
}

void MarkedRegistration::registerMarkedRows(db::Table &table, bool deleteRows,
                                            const std::function<bool(RegistrationBatch &)> &registerRow)
{
    RegistrationBatch batch(dm3_.file());
    // Kept in serials until this method returns, so it spans the whole batch.
    const auto serials = registrar_.KeepSerialCursorOpen();
    int marked = 0;
    int added = 0;
    batch.Run([&] {
        marked = forEachMarked(table, [&] {
            if (!registerRow(batch))
                return false;
            ++added;
            // Returning deleteRows tells forEachMarked whether the row is gone; a failed
            // registration returns false, so its row stays and the walk moves past it.
            return deleteRows;
        });
    });
    // marked counts every marked row, registered or not, while added counts only successes: three
    // marked rows with one failure report 2.
    if (marked == 0) {
        frame_.ShowMessage(QStringLiteral("リストに印をつけて下さい"));
        return;
    }
    frame_.BatchRegistered();
    frame_.ShowStatus(QStringLiteral("登録完了 %1件").arg(added));
}

} // namespace collect
