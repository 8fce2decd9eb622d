#pragma once
// The photo data module: the cursors on the open database's record and picture tables and on
// the shared tables of the alias "Photo", and the small table operations the database pages,
// the registration roads and the commands stand on. It opens no table when created: each
// operation opens the table it uses first (opening an open table changes nothing) and leaves
// it open unless said otherwise. The start-up creates it after the collection data module and
// hands it on by reference; the pages bind their data sources to its cursors.

#include "database/model/PhotoTables.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"

#include <QString>
#include <functional>
#include <optional>

namespace database {

// Opens a cursor for one operation and closes it however the operation ends; a cursor that was
// open already stays open.
class OpenWhileInScope final {
public:
    explicit OpenWhileInScope(db::Table &table);
    ~OpenWhileInScope();
    OpenWhileInScope(const OpenWhileInScope &) = delete;
    OpenWhileInScope &operator=(const OpenWhileInScope &) = delete;

private:
    db::Table &table_;
    const bool opened_;
};

// A catalogue row as it was found.
struct CatalogueEntry {
    bool hasPassword = false;
    bool indexMode = false;
};

class TDM final {
public:
    // Where the module's one message ("属性エラー") goes: the program's message box.
    using MessageReport = std::function<void(const QString &text)>;

    TDM(db::Session &session, MessageReport showMessage);
    TDM(const TDM &) = delete;
    TDM &operator=(const TDM &) = delete;

    // Closes the record cursors and the picture cursor and names them after a catalogued
    // database's two tables; the caller opens TaPhoto, then TaGazou.
    void RetargetTables(const QString &databaseName);
    // Opens a database's two tables on cursors of their own and closes them again; the engine's
    // error when either cannot be opened, the module's cursors left as they are.
    void ProbeTables(const QString &databaseName);

    // Opens TaPhoto on its primary index and seeks the serial; true when a row has it (the
    // cursor then rests on it).
    bool LocatePhoto(int serial);
    // The same seek on the index TaPhoto has, which for a record table is always the primary one.
    bool LocatePhotoKeepIndex(int serial);
    // Rows of an open query; leaves it on its first row.
    static int CountQueryRows(db::Query &query);
    // One more than the highest posted serial in key order (1 for an empty table), read through
    // TaPhoto2, which is open only meanwhile unless a batch keeps it open: a record pending on
    // TaPhoto does not count, and numbers freed by deletions are not reused. A serial past 32767
    // is refused with the engine's error when it is set into a record's 16-bit serial field.
    int NextSerial();

    // Appends a catalogue row with the password's digest; a name already catalogued adds
    // nothing. Always true.
    bool AddCatalogueEntry(const QString &name, const QString &password, bool indexMode);
    // Seeks the name on the catalogue's primary key: the row found, which also becomes current
    // for the password check and write, or nothing.
    std::optional<CatalogueEntry> FindCatalogueEntry(const QString &name);
    bool CatalogueHasName(const QString &name) { return FindCatalogueEntry(name).has_value(); }
    // Deletes the rows of exactly that name.
    void DeleteCatalogueEntry(const QString &name);
    // Whether a catalogue row, other than those named exactly except, has the table for its
    // record or picture table, the names matched as the engine matches table names. Reads on a
    // cursor of its own, so TaIndex's current row stays.
    bool CatalogueNamesTable(const QString &table, const QString &except = {});
    // Whether the catalogue's name field holds the name whole, counted as that field counts.
    bool CatalogueHoldsName(const QString &name);

    // The password check on the catalogue's current row: true when the typed text matches its
    // stored value. A legacy plain-text value that matches is rewritten as a digest then.
    bool CataloguePasswordMatches(const QString &typed);
    // Stores the typed password's digest in the catalogue's current row.
    void SetCataloguePassword(const QString &typed);

    // Writes item number itemNo of the item list; true only when the row was added, false
    // when an existing row was overwritten.
    bool WriteItem(const QString &name, const QString &letter, int width, int itemNo);
    // Adds a field definition to TaUser. A letter other than A, S, D and M shows "属性エラー"
    // and gives false; a definition the list refuses is left out and the result is still true.
    bool AddUserFieldDef(const QString &name, const QString &letter, int width);
    // Empties _ITEM.DB and leaves TaItem open on it.
    void EmptyItemList();
    // Item rows from the open record table's user fields (the item list is not emptied here).
    void LoadItemsFromTable();
    // Item list := the standard item set (the leading "_Photo" rows of _Model.DB with an item
    // number above 0); true when at least one row was added.
    bool LoadStandardItems();

    // Runs the writes of one registration (a picture row, then its record) as one transaction.
    // When a step fails nothing of it is stored: the pending rows of TaPhoto and TaGazou are
    // cancelled, both cursors stand on stored rows again, and the engine's error goes on.
    void WriteAllOrNothing(const std::function<void()> &writes);

    // The picture table's three fields on its current row.
    db::Field TaGazouIntegerField() { return TaGazou.FieldByName(kSerialField); }
    db::Field TaGazouBlobField() { return TaGazou.FieldByName(kPictureField); }
    db::Field TaGazouBMP() { return TaGazou.FieldByName(kBitmapField); }

    db::Session &session() const { return session_; }

    db::Table TaPhoto;      // the open database's record table: the current record
    db::Table TaPhoto2;     // the same table, read only by NextSerial
    db::Table TaGazou;      // the open database's picture table
    db::Table TaIndex;      // the catalogue _INDEX.DB
    db::Table TaItem;       // the item list _ITEM.DB
    db::Table TaItemModel;  // the standard item set _Model.DB, read only
    db::Table TaModel;      // the standard layout _PHOTO.DB, whose field definitions are copied
    db::Table TaUser;       // creates a record table (named by the creation)
    db::Table TaModelGazou; // creates a picture table (named by the creation)
    db::Query QuPhoto;      // the keyword search on the open record table

private:
    db::Session &session_;
    MessageReport showMessage_;
};

} // namespace database
