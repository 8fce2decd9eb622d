#pragma once
// The database tab's two management pages: "新規データベース" creates a photo database with the
// standard or a user-specified layout, "ＤＢ設定/削除" deletes the database named in EditDBName,
// lists the open database's items and sets a password. The item lists are grids on the item
// list _ITEM.DB; opening and switching go through DatabasePages.

#include "database/model/DatabaseMaker.h"
#include "database/pages/DatabasePages.h"

#include <QObject>
#include <memory>

namespace db {
class Database;
}
namespace dataui {
class DBGrid;
class DataSource;
}
namespace kit {
class TMsgBitBtn;
}

namespace database {

class DatabaseSetupPages final : public QObject {
    Q_OBJECT
public:
    // `file` is the data file the module's tables are on.
    DatabaseSetupPages(DatabasePages &pages, const PhotoTabControls &tab, ui::StatusBar &STB,
                       ui::MessageService &messages, TDM &dm, PhotoDatabase &photo, db::Database &file);
    ~DatabaseSetupPages() override;

    void ButtonNewClick();
    void Button11Click();
    void RadioKoumokuClick();
    void ButtonKoushinClick();
    void Button16Click();
    void ButtonCancelKoumokuClick();
    void MsgBitBtn4OkClick();
    void ButtonSetteiClick();

    // "新規データベース"
    ui::RadioGroup *RadioKoumoku;
    QGroupBox *GroupKoumoku;
    dataui::DBGrid *DBGridShinki;
    QPushButton *ButtonKoushin;
    QPushButton *ButtonCancelKoumoku;
    QPushButton *ButtonDelete;
    QPushButton *ButtonTsuika;
    QPushButton *ButtonNew;
    QPushButton *Button11;
    // "ＤＢ設定/削除"; the item list's group, the storage mode and the password group are
    // DatabasePages' own.
    kit::TMsgBitBtn *MsgBitBtn4;
    dataui::DBGrid *DBGrid1;
    QPushButton *Button16;
    QPushButton *ButtonCancelKmk;
    QPushButton *ButtonAdd;

private:
    void buildNewDatabasePage();
    void buildSettingsPage();
    void connectHandlers();
    // Posts the item row being edited; a row the engine refuses (a taken item number) is
    // cancelled.
    void postItemRow();
    QString databaseName() const;

    DatabasePages &pages_;
    PhotoTabControls tab_;
    ui::StatusBar &STB_;
    ui::MessageService &messages_;
    TDM &dm_;
    PhotoDatabase &photo_;
    DatabaseMaker maker_;
    std::unique_ptr<dataui::DataSource> DtItem_;
};

} // namespace database
