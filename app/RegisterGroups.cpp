/*
 * Builds two register groups at the foot of two pages and wires their buttons. Both choose buttons
 * open the database pages' chooser. Each register button runs the marked-row registration for its
 * own page under a busy cursor, passing that page's check box. The shown database name follows the
 * pages' chosenDatabaseShown signal, starting from the photo database's chosen name.
 */
#include "app/RegisterGroups.h"

#include "collect/register/MarkedRegistration.h"
#include "platform/ui/BusyCursor.h"
#include "database/model/PhotoDatabase.h"
#include "database/pages/DatabasePages.h"
#include "platform/ui/GuardedConnector.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Named.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

using ui::named;

// A group of the database's name with its choosing button, the register button and the
// option of the page, laid in rows at the foot of the page.
QGroupBox *addGroup(QWidget &page, const QString &name, const QString &caption,
                    const QList<QList<QWidget *>> &rows)
{
    auto *group = named(new QGroupBox(caption, &page), name);
    auto *lines = new QVBoxLayout(group);
    for (const QList<QWidget *> &controls : rows) {
        auto *row = new QHBoxLayout;
        for (QWidget *control : controls) {
            // Reparenting makes the group own each control, including a check box that came from
            // elsewhere on the page.
            control->setParent(group);
            row->addWidget(control);
        }
        // The trailing stretch keeps each row's controls packed to the left.
        row->addStretch(1);
        lines->addLayout(row);
    }
    // The page's box layout is reused when it has one, so the group goes below what the page
    // already holds; a page with no layout gets a new vertical one.
    auto *column = qobject_cast<QBoxLayout *>(page.layout());
    if (!column)
        column = new QVBoxLayout(&page);
    column->addWidget(group);
    return group;
}

QLineEdit *readOnlyName(const QString &name)
{
    auto *edit = named(new QLineEdit, name);
    edit->setReadOnly(true);
    edit->setFixedWidth(140);
    return edit;
}

} // namespace

// The file-list page is the parent, so this object is deleted along with that page.
RegisterGroups::RegisterGroups(QWidget &fileListPage, QWidget &pictureListPage, QCheckBox &CheckSakujo,
                               database::DatabasePages &pages, const database::PhotoDatabase &photo,
                               collect::MarkedRegistration &registration, ui::MessageService &messages)
    : QObject(&fileListPage)
    , ButtonDBName(named(new QPushButton(QStringLiteral("DB名称(&B)")), QStringLiteral("ButtonDBName")))
    , EditDBNameFiles(readOnlyName(QStringLiteral("EditDBNameFiles")))
    , Button51(named(new QPushButton(QStringLiteral("登録(&I)")), QStringLiteral("Button51")))
    , CheckFileDelete(named(new QCheckBox(QStringLiteral("登録時にファイル削除")), QStringLiteral("CheckFileDelete")))
    , Button4(named(new QPushButton(QStringLiteral("DB名称(&B)")), QStringLiteral("Button4")))
    , EditDBNameAddresses(readOnlyName(QStringLiteral("EditDBNameAddresses")))
    , Button5(named(new QPushButton(QStringLiteral("登録(&I)")), QStringLiteral("Button5")))
    , CheckSakujo_(CheckSakujo)
    , registration_(registration)
{
    // Under the file list's grid column, which is narrower than the page.
    GroupFiles = addGroup(fileListPage, QStringLiteral("GroupFiles"), QStringLiteral("Lumadex"),
                          {{ButtonDBName, EditDBNameFiles}, {Button51, CheckFileDelete}});
    GroupAddresses = addGroup(pictureListPage, QStringLiteral("GroupAddresses"), QStringLiteral("Lumadex（索引方式）"),
                              {{Button4, EditDBNameAddresses, Button5, &CheckSakujo}});
    const ui::GuardedConnector on(this, messages);
    for (QPushButton *choose : {ButtonDBName, Button4})
        on(choose, &QPushButton::clicked, [&pages] { pages.ButtonDBNameClick(); });
    on(Button51, &QPushButton::clicked, &RegisterGroups::Button51Click);
    on(Button5, &QPushButton::clicked, &RegisterGroups::Button5Click);
    connect(&pages, &database::DatabasePages::chosenDatabaseShown, this, &RegisterGroups::showDatabaseName);
    // This fills both name fields at once, before any signal has arrived.
    showDatabaseName(photo.ChosenDatabaseName());
}

void RegisterGroups::Button51Click()
{
    const ui::BusyCursor busy;
    // The file group's own check box decides the delete option for this registration.
    registration_.RegisterMarkedFiles(CheckFileDelete->isChecked());
}

void RegisterGroups::Button5Click()
{
    const ui::BusyCursor busy;
    // This passes the picture-address page's check box, the one taken into this group, which the
    // crawler's store also reads.
    registration_.RegisterMarkedAddresses(CheckSakujo_.isChecked());
}

void RegisterGroups::showDatabaseName(const QString &name)
{
    EditDBNameFiles->setText(name);
    EditDBNameAddresses->setText(name);
}
