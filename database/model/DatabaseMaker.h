#pragma once
// Creating and deleting a photo database without widgets: the name check, the record table of
// the standard or the user-specified layout, the picture table and the catalogue row; the
// deletion of both tables and the row; the password of a catalogued database. Works on the
// data module's cursors; what it has to say goes to the program's message box, short results
// to the status bar.

#include <QString>
#include <functional>

namespace database {

class TDM;

enum class RecordLayout {
    Standard, // the field definitions of the standard layout _PHOTO.DB
    User,     // the five fixed fields, then one field per row of the item list
};

struct NewDatabase {
    QString name;
    RecordLayout layout = RecordLayout::Standard;
    QString password; // empty: not protected
    bool indexMode = false;
};

class DatabaseMaker final {
public:
    using TextReport = std::function<void(const QString &text)>;

    DatabaseMaker(TDM &dm, TextReport showMessage, TextReport showStatus);

    // True when a new database may take the name; shows why not. The name is taken as the
    // engine names tables, so one whose record or picture table is a catalogued database's is
    // taken, and one the catalogue's name field cannot hold whole is refused.
    bool CheckDatabaseName(const QString &name);
    // Creates both tables and catalogues the database; false (having said why) when the item
    // list holds a bad letter (nothing created) or the standard item set is missing (both
    // tables stay, uncatalogued). Tables of that name that no catalogue row names are
    // replaced. The engine's error goes on; what was created before it stays.
    bool CreateDatabase(const NewDatabase &spec);
    // TaUser's field definitions := the fixed fields and the item list's rows in item-number
    // order; false at the first item with a bad letter.
    bool CreateUserFieldDefs();
    // Drops the record and picture tables of the attached database, but for one that another
    // catalogue row names too, and its catalogue row; leaves the record, picture and item
    // cursors closed.
    void DeleteDatabase(const QString &name);
    // Stores the password of a catalogued database that has none, else compares it with the
    // stored one, which never changes here.
    bool SetOrCheckPassword(const QString &name, const QString &password);

private:
    void DefineRecordTable(RecordLayout layout);
    void CreatePictureTable(const QString &name);

    TDM &dm_;
    TextReport showMessage_;
    TextReport showStatus_;
};

} // namespace database
