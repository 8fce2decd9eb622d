#pragma once
// database/pages: the photo database's windows and its share of the main window. Uses
// database/model, the viewers, the kit, core and the platform's widget layers.
//
// DatabasePages opens one photo database at a time: it reopens the last one when the main
// window is made, lets the user pick one from the catalogue, checks its password, points TDM's
// record and picture cursors at it, shows its storage mode and binds its user fields into the
// PhotoDatabase state. The record and search pages follow that state through the signals below.

#include <QObject>
#include <QString>
#include <array>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace core {
class Log;
}
namespace ui {
class MessageService;
class RadioGroup;
class StatusBar;
}

namespace database {

struct CatalogueEntry;
class PhotoDatabase;
class TDM;
class TFormDBList;

// The frame's controls of the database tab "データベース".
struct PhotoTabControls {
    QLineEdit &EditDBName;
    QPushButton &Button17; // "DB名称(&B)" beside the name
    QTabWidget &PagePhoto;
    QWidget &TabGazou;
    QWidget &TabKensaku;
    QWidget &TabShinkiDB;
    QWidget &TabSheet2;
};

class DatabasePages final : public QObject {
    Q_OBJECT
public:
    // `log` is the main window's normal log; panel 0 of STB shows the switch's result.
    DatabasePages(const PhotoTabControls &tab, core::Log &log, ui::StatusBar &STB, ui::MessageService &messages,
                  TDM &dm, PhotoDatabase &photo);

    // The database list, made later in the start-up; without it no choice can be confirmed.
    void setDatabaseList(TFormDBList *list) { FormDBList_ = list; }

    // Prepares the database tab and reopens lastName, the database that EditDBName shows; a
    // protected one asks for its password once. A database that cannot be opened is reported,
    // and the start-up goes on with none chosen.
    void InitPhotoTabs(const QString &lastName);
    // "DB名称(&B)" of the collection pages and the settings window, and Enter in EditDBName:
    // the list, then "database chosen" is the result of the switch (false after a cancel).
    void ButtonDBNameClick();
    // "DB名称(&B)" of the database tab: the same choice, leaving "database chosen" as it is.
    void Button17Click();
    // Sets "Database chosen" and tells the boxes that name the database registered into.
    void SetDatabaseChosen(bool chosen);
    // The open database was deleted: none is open and none is chosen.
    void ForgetOpenDatabase();
    // Shows the database list and switches to the chosen database; true when the list was
    // confirmed.
    bool ChooseDatabase();
    // Opens the named database with everything that depends on it; "データベース該当なし" and
    // false when it is not catalogued or its password was not given. The engine's error goes
    // on when its tables cannot be opened; the database open before stays open then.
    bool SwitchDatabase(const QString &name);
    // Attaches the database's tables and applies its storage mode and field bindings.
    bool OpenDatabase(const QString &name);
    // The user-field labels from the open record table (name not empty), or none.
    void BindUserFields(const QString &name);

    // The storage mode of the open database, on the record and search pages ("索引方式" or
    // "取込方式") and on the settings and new-database pages (item 1: index mode).
    QLabel *LabelHokan;
    QLabel *LabelHokan2;
    ui::RadioGroup *RadioHokanDisp;
    ui::RadioGroup *RadioHokan;
    // The open database's item list; shown from the first open on.
    QGroupBox *GroupKoumokuCopy;
    // The main window's own password entry "パスワード設定": a database whose password it
    // holds opens without a prompt.
    QGroupBox *GroupBox9;
    QCheckBox *CheckPassword;
    QLabel *LabelPass;
    QLineEdit *EditPassword;
    QPushButton *ButtonSettei; // "設定(&S)": handled by the database management pages

signals:
    // The record and picture cursors are about to be closed and retargeted: views on them
    // let go of them until tablesReady.
    void tablesDetached();
    // A switch succeeded: the record and picture cursors may be shown again.
    void tablesReady();
    // The user-field slots of PhotoDatabase were filled from the record table (fromTable) or
    // emptied: the record page's captions and fields, the search grid's columns and, from a
    // table only, the search order's items 1..4 follow them.
    void userFieldsBound(bool fromTable);
    // A database has been opened: the record page shows its current record's picture.
    void databaseOpened();
    // The database registered into: the open one while one is chosen, else none (empty).
    void chosenDatabaseShown(const QString &name);

private:
    void buildControls();
    void connectHandlers();
    void ResetDatabasePage();
    void CheckPasswordClick();
    // The password group's parts shown only while "利用する" is ticked.
    std::array<QWidget *, 3> passwordEntry() const;
    // The catalogue row of the database whose tables are now the module's, or nothing.
    std::optional<CatalogueEntry> AttachTables(const QString &name);
    bool PasswordGiven(const CatalogueEntry &entry);
    void ShowStorageMode(bool indexMode);
    // Unset: the list was not confirmed; else whether the chosen database was switched to.
    std::optional<bool> chooseAndSwitch();
    QString currentCatalogueName() const;
    QWidget *window() const;

    PhotoTabControls tab_;
    core::Log &log_;
    ui::StatusBar &STB_;
    ui::MessageService &messages_;
    TDM &dm_;
    PhotoDatabase &photo_;
    TFormDBList *FormDBList_ = nullptr;
};

} // namespace database
