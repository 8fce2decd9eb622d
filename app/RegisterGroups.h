#pragma once
// The register groups at the foot of the file-list and picture-address pages: the database
// they register into (its name and the button that chooses it) and the button that registers
// the marked rows of that page's list.

#include <QObject>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace collect {
class MarkedRegistration;
}
namespace database {
class DatabasePages;
class PhotoDatabase;
}
namespace ui {
class MessageService;
}

class RegisterGroups final : public QObject {
public:
    // Adds a group below what each page already shows (for the file list, the part of its page
    // the group goes under); `CheckSakujo` is the picture-address page's own check box, which
    // the group takes in.
    RegisterGroups(QWidget &fileListPage, QWidget &pictureListPage, QCheckBox &CheckSakujo,
                   database::DatabasePages &pages, const database::PhotoDatabase &photo,
                   collect::MarkedRegistration &registration, ui::MessageService &messages);

    void Button51Click();
    void Button5Click();

    QGroupBox *GroupFiles;
    QPushButton *ButtonDBName;
    QLineEdit *EditDBNameFiles;
    QPushButton *Button51;
    QCheckBox *CheckFileDelete;
    QGroupBox *GroupAddresses;
    QPushButton *Button4;
    QLineEdit *EditDBNameAddresses;
    QPushButton *Button5;

private:
    void showDatabaseName(const QString &name);

    QCheckBox &CheckSakujo_;
    collect::MarkedRegistration &registration_;
};
