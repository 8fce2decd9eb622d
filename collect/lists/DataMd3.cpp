/*
 * Builds nine cursors over the file, page-address, picture-address and host tables, so that a
 * grid, a writer and a picker on the same table each keep their own position. It also offers the
 * small row helpers that the writers and commands call on whichever cursor they hold. Nothing is
 * opened at construction. DM3Create must run before the grids show data, and it opens only the
 * four grid cursors.
 */
#include "collect/lists/DataMd3.h"

#include "collect/lists/ListText.h"
#include "collect/lists/PendingRow.h"
#include "core/LinkMode.h"

namespace collect {
namespace {

const QString kList = QStringLiteral("_List.db");
const QString kLink = QStringLiteral("_Link.db");
const QString kLinkImg = QStringLiteral("_LinkIMG.db");
const QString kPhoto = QStringLiteral("Photo");

} // namespace

// Each pair or triple of cursors names the same table on the same session. Only the cursor objects
// differ.
TDM3::TDM3(db::Session &session, QString tablePassword)
    : TaList(session, kList, kPhoto), TaList2(session, kList, kPhoto), TaLink(session, kLink, kPhoto),
      TaLink2(session, kLink, kPhoto), TaLink3(session, kLink, kPhoto),
      TaLinkImg(session, kLinkImg, kPhoto), TaLinkImg2(session, kLinkImg, kPhoto),
      TaLinkImg3(session, kLinkImg, kPhoto), TaHost(session, QStringLiteral("_host"), QStringLiteral("photo")),
      session_(session), tablePassword_(std::move(tablePassword))
{
}

void TDM3::DM3Create(const ui::ErrorReport &report)
{
    // The password reaches the session before any Open, so a table that already carries it can be
    // opened.
    session_.AddPassword(tablePassword_);
    for (db::Table *table : {&TaList, &TaLink, &TaLinkImg, &TaHost}) {
        ui::guard(report, [this, table] {
            protectTable(*table);
            table->Open();
        });
    }
}

void TDM3::protectTable(db::Table &table)
{
    // An empty password leaves every table as it is.
    if (tablePassword_.isEmpty())
        return;
    db::Database &database = session_.database(table.DatabaseName());
    // A missing table is left for Open to report.
    if (database.tableExists(table.TableName()) && database.tablePasswordDigest(table.TableName()).isEmpty())
        database.setTablePassword(table.TableName(), tablePassword_);
}

void TDM3::ToggleMark(db::Table &table)
{
    // Any non-empty text counts as marked. Toggling writes the empty string over a mark and kMark
    // over anything empty.
    const bool marked = !table.FieldByName(core::kMarkField).AsString().isEmpty();
    PendingRow row(table, PendingRow::Edit);
    row[core::kMarkField].setAsString(marked ? QString() : core::kMark);
    row.Post();
}

int TDM3::NextListNo(db::Table &table)
{
    table.Open();
    // The empty index name selects the primary key, so Last reaches the row with the highest key.
    // A last first field of "41" gives 42. An empty or non-numeric one reads as 0 and gives 1.
    table.setIndexName(QString());
    table.Last();
    const QString last = table.Fields(0).AsString();
    return last.isEmpty() ? 1 : last.toInt() + 1;
}

void TDM3::EmptyListTable(db::Table &table)
{
    // The table is closed around EmptyTable and opened again, so the grids and callers find it
    // open and empty afterwards.
    table.Close();
    table.EmptyTable();
    table.Open();
}

int TDM3::CountRows(db::Table &table)
{
    table.Open();
    int count = 0;
    // Counting walks every row, so it moves the cursor and takes time in proportion to the list.
    for (table.First(); !table.Eof(); table.Next())
        ++count;
    return count;
}

void TDM3::Batch(const std::function<void()> &work) { file().batch(work); }

db::Database &TDM3::file() { return session_.database(kPhoto); }

bool TDM3::DeletePictureUrl(QByteArrayView url)
{
    // The address is made text the same way the writers store it, one character per byte, so the
    // key compares equal forms.
    TaLinkImg.Open();
    TaLinkImg.setIndexName(QStringLiteral("KeyURL"));
    if (!TaLinkImg.FindKey({AddressText(url)}))
        return false;
    TaLinkImg.Delete();
    return true;
}

} // namespace collect
