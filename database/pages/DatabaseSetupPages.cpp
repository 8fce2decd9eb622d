/*
 * Builds and runs the database tab's two management pages. The constructor makes a DatabaseMaker
 * that reports through message boxes and status bar panel 0, and one data source on TDM's item
 * table that holds edits until posted. Both item grids read through that one source: DBGridShinki
 * on the new-database page, and DBGrid1 inside DatabasePages' GroupKoumokuCopy. Creating, deleting
 * and setting a password go through the maker, and the source is resynced after each create,
 * delete and post. The storage mode and password controls read here belong to DatabasePages.
 */
#include "database/pages/DatabaseSetupPages.h"

#include "database/model/DataMod.h"
#include "database/model/PhotoDatabase.h"
#include "database/model/PhotoTables.h"
#include "kit/MsgBtn.h"
#include "platform/dataui/DBGrid.h"
#include "platform/dataui/DataSource.h"
#include "platform/db/DatabaseError.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/GuardedConnector.h"
#include "platform/ui/Named.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/StatusBar.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace database {
namespace {

// The first choice of RadioKoumoku; ButtonNewClick reads item index 0 as RecordLayout::Standard
// and any other index as RecordLayout::User.
const QString kStandardLayout = QStringLiteral("システム標準");

QPushButton *button(const QString &name, const QString &caption, QWidget *parent)
{
    return ui::named(new QPushButton(caption, parent), name);
}

// An item list takes nearly all the height its page has to spare, leaving the closing stretch
// little.
constexpr int kItemListStretch = 20;

// Below what the page holds already, above its closing stretch.
void addToPage(QWidget &page, QWidget *widget, int stretch = 0)
{
    // The page must already have a box layout whose last item is its closing stretch. Inserting at
    // count() - 1 keeps that stretch last: with three items, the widget goes in at index 2, ahead
    // of the stretch.
    auto &layout = *qobject_cast<QBoxLayout *>(page.layout());
    layout.insertWidget(layout.count() - 1, widget, stretch);
}

QHBoxLayout *row(std::initializer_list<QWidget *> widgets)
{
    // The widgets are laid left to right, and the trailing stretch keeps them at their natural
    // widths on the row's left.
    auto *layout = new QHBoxLayout;
    for (QWidget *widget : widgets)
        layout->addWidget(widget);
    layout->addStretch(1);
    return layout;
}

dataui::DBGrid *itemGrid(dataui::DataSource &items, const QString &name, bool withKey, QWidget *parent)
{
    auto *grid = new dataui::DBGrid(items, parent);
    grid->setObjectName(name);
    // The grid takes the room its page has left rather than making the main window taller.
    grid->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    // The columns are the item number captioned "No", the item name, the letter and the width.
    std::vector<dataui::GridColumn> columns{
        {kItemNoField, QStringLiteral("No")}, {kItemNameField}, {kLetterField}, {kWidthField}};
    // Only the settings page's grid (DBGrid1) asks for the extra "KEY" column.
    if (withKey)
        columns.push_back({QStringLiteral("KEY")});
    grid->setColumns(std::move(columns));
    return grid;
}

} // namespace

// maker_ gets two callbacks: the first shows a message box and the second writes status bar panel
// 0. DtItem_ binds TDM's TaItem on `file`.
DatabaseSetupPages::DatabaseSetupPages(DatabasePages &pages, const PhotoTabControls &tab, ui::StatusBar &STB,
                                       ui::MessageService &messages, TDM &dm, PhotoDatabase &photo,
                                       db::Database &file)
    : pages_(pages)
    , tab_(tab)
    , STB_(STB)
    , messages_(messages)
    , dm_(dm)
    , photo_(photo)
    , maker_(dm, [this](const QString &text) { messages_.show(text); },
             [this](const QString &text) { STB_.panel(0).setText(text); })
    , DtItem_(std::make_unique<dataui::DataSource>(dm.TaItem, file))
{
    DtItem_->setErrorReport(ui::errorBox(messages_));
    // What is typed into an item list waits for 更新(&U) (or a move to another row), so ｷｬﾝｾﾙ
    // can take it back.
    DtItem_->setHoldsEdits(true);
    // buildSettingsPage uses DatabasePages' GroupKoumokuCopy and RadioHokanDisp, so DatabasePages
    // must have built its controls first. connectHandlers needs every button made by the two
    // builders.
    buildNewDatabasePage();
    buildSettingsPage();
    connectHandlers();
}

// Members are destroyed after this body, so DtItem_ outlives both grids. The grids' parent group
// boxes belong to the tab's pages, which this object does not own.
DatabaseSetupPages::~DatabaseSetupPages()
{
    // The grids read through the item source until they go.
    delete DBGridShinki;
    delete DBGrid1;
}

void DatabaseSetupPages::buildNewDatabasePage()
{
    QWidget &page = tab_.TabShinkiDB;
    RadioKoumoku = new ui::RadioGroup(QStringLiteral("項目の設定"), {kStandardLayout, QStringLiteral("ユーザー指定")});
    RadioKoumoku->setObjectName(QStringLiteral("RadioKoumoku"));
    // Standard layout is the default, so the item list starts hidden and creation needs no item
    // editing.
    RadioKoumoku->setItemIndex(0);
    addToPage(page, RadioKoumoku);

    GroupKoumoku = new QGroupBox(QStringLiteral("項目一覧 "));
    GroupKoumoku->setObjectName(QStringLiteral("GroupKoumoku"));
    DBGridShinki = itemGrid(*DtItem_, QStringLiteral("DBGridShinki"), false, GroupKoumoku);
    ButtonKoushin = button(QStringLiteral("ButtonKoushin"), QStringLiteral("更新(&U)"), GroupKoumoku);
    ButtonCancelKoumoku = button(QStringLiteral("ButtonCancelKoumoku"), QStringLiteral("ｷｬﾝｾﾙ"), GroupKoumoku);
    ButtonDelete = button(QStringLiteral("ButtonDelete"), QStringLiteral("項目削除"), GroupKoumoku);
    ButtonTsuika = button(QStringLiteral("ButtonTsuika"), QStringLiteral("項目追加"), GroupKoumoku);
    // No handler in this file enables these two buttons.
    ButtonDelete->setEnabled(false);
    ButtonTsuika->setEnabled(false);
    auto *listLayout = new QVBoxLayout(GroupKoumoku);
    listLayout->addWidget(DBGridShinki, 1);
    listLayout->addLayout(row({ButtonKoushin, ButtonCancelKoumoku, ButtonDelete, ButtonTsuika}));
    // Stays hidden until RadioKoumokuClick sees "ユーザー指定" chosen.
    GroupKoumoku->hide();
    addToPage(page, GroupKoumoku, kItemListStretch);

    auto *buttons = new QWidget;
    ButtonNew = button(QStringLiteral("ButtonNew"), QStringLiteral("DB新規(&N)"), buttons);
    Button11 = button(QStringLiteral("Button11"), QStringLiteral("ｸﾘｱ"), buttons);
    buttons->setLayout(row({ButtonNew, Button11}));
    addToPage(page, buttons);
}

void DatabaseSetupPages::buildSettingsPage()
{
    QGroupBox &list = *pages_.GroupKoumokuCopy;
    DBGrid1 = itemGrid(*DtItem_, QStringLiteral("DBGrid1"), true, &list);
    Button16 = button(QStringLiteral("Button16"), QStringLiteral("更新(&U)"), &list);
    ButtonCancelKmk = button(QStringLiteral("ButtonCancelKmk"), QStringLiteral("ｷｬﾝｾﾙ"), &list);
    ButtonAdd = button(QStringLiteral("ButtonAdd"), QStringLiteral("項目追加"), &list);
    // Kept hidden; nothing in this file shows it.
    ButtonAdd->hide();
    auto *listLayout = new QVBoxLayout(&list);
    listLayout->addWidget(DBGrid1, 1);
    listLayout->addLayout(row({Button16, ButtonCancelKmk, ButtonAdd}));

    MsgBitBtn4 = new kit::TMsgBitBtn(messages_);
    MsgBitBtn4->setObjectName(QStringLiteral("MsgBitBtn4"));
    MsgBitBtn4->setText(QStringLiteral("DB削除"));
    MsgBitBtn4->setDisplayMsg(QStringLiteral("データベース削除 ＯＫ？"));
    // Beside the storage mode, so the shown item list does not make the main window taller.
    auto &page = *qobject_cast<QBoxLayout *>(tab_.TabSheet2.layout());
    // RadioHokanDisp is moved from the page's layout into a row with MsgBitBtn4, at the same
    // index, so the page's order is kept.
    const int modeAt = page.indexOf(pages_.RadioHokanDisp);
    page.removeWidget(pages_.RadioHokanDisp);
    QHBoxLayout *modeRow = row({pages_.RadioHokanDisp, MsgBitBtn4});
    modeRow->setAlignment(MsgBitBtn4, Qt::AlignTop);
    page.insertLayout(modeAt, modeRow);
    // This takes effect only while GroupKoumokuCopy is a direct item of the page's layout.
    page.setStretchFactor(&list, kItemListStretch);
}

void DatabaseSetupPages::connectHandlers()
{
    const ui::GuardedConnector on(this, messages_);
    on(ButtonNew, &QPushButton::clicked, &DatabaseSetupPages::ButtonNewClick);
    on(Button11, &QPushButton::clicked, &DatabaseSetupPages::Button11Click);
    on(ButtonKoushin, &QPushButton::clicked, &DatabaseSetupPages::ButtonKoushinClick);
    on(Button16, &QPushButton::clicked, &DatabaseSetupPages::Button16Click);
    on(ButtonCancelKoumoku, &QPushButton::clicked, &DatabaseSetupPages::ButtonCancelKoumokuClick);
    // Both grids share DtItem_, so one Cancel discards the held edit whichever grid made it.
    on(ButtonCancelKmk, &QPushButton::clicked, &DatabaseSetupPages::ButtonCancelKoumokuClick);
    on(pages_.ButtonSettei, &QPushButton::clicked, &DatabaseSetupPages::ButtonSetteiClick);
    on(RadioKoumoku, &ui::RadioGroup::itemClicked, &DatabaseSetupPages::RadioKoumokuClick);
    // OnOkClick is a callback rather than a Qt signal, so it is wrapped with ui::guarded by hand.
    MsgBitBtn4->OnOkClick = ui::guarded(messages_, [this](QObject *) { MsgBitBtn4OkClick(); });
}

// The name box's text is the target of creation, deletion, the password and the user-field
// binding.
QString DatabaseSetupPages::databaseName() const { return tab_.EditDBName.text(); }

void DatabaseSetupPages::ButtonNewClick()
{
    // The record page is marked not ready first. Every early return below (a refused name, a
    // failed create, a failed switch) leaves it that way, and only a full success sets it ready
    // again.
    photo_.setRecordPageReady(false);
    const QString name = databaseName();
    if (!maker_.CheckDatabaseName(name))
        return;
    const RecordLayout layout = RadioKoumoku->ItemIndex() == 0 ? RecordLayout::Standard : RecordLayout::User;
    if (layout == RecordLayout::User)
        ButtonCancelKoumoku->setEnabled(false);
    const bool created = [&] {
        const ui::BusyCursor busy;
        // The password comes from DatabasePages' EditPassword. Item 1 of RadioHokan asks for index
        // mode.
        return maker_.CreateDatabase({name, layout, pages_.EditPassword->text(), pages_.RadioHokan->ItemIndex() == 1});
    }();
    // Sync runs before the result is checked, so the grids are refreshed even after a failed
    // create.
    DtItem_->Sync();
    if (!created)
        return;
    // On failure the new database is neither marked chosen nor shown, and the record page stays
    // not ready.
    if (!pages_.SwitchDatabase(name)) {
        messages_.show(QStringLiteral("HenkouDB Error"));
        return;
    }
    photo_.setRecordPageReady(true);
    pages_.SetDatabaseChosen(true);
    messages_.show(QStringLiteral("新規ＤＢセットアップ完了"));
    // A completed setup jumps to the 登録/変更/削除 page.
    tab_.PagePhoto.setCurrentWidget(&tab_.TabGazou);
}

void DatabaseSetupPages::Button11Click()
{
    tab_.EditDBName.clear();
    // Resetting the radio alone does not hide the list, so the handler is called directly.
    RadioKoumoku->setItemIndex(0);
    RadioKoumokuClick();
}

void DatabaseSetupPages::RadioKoumokuClick()
{
    if (RadioKoumoku->ItemIndex() == 0) {
        GroupKoumoku->hide();
        return;
    }
    // The user-specified list starts from the standard items, which the grid then shows.
    dm_.LoadStandardItems();
    DtItem_->Sync();
    GroupKoumoku->show();
    ButtonCancelKoumoku->setEnabled(false);
}

void DatabaseSetupPages::ButtonKoushinClick()
{
    postItemRow();
    STB_.panel(0).setText(QStringLiteral("項目設定完了...  「ＤＢ新規」でＤＢが作成できます"));
}

void DatabaseSetupPages::Button16Click()
{
    // The user fields are bound again for the database named in the box, so the record page's
    // captions follow the edited items.
    postItemRow();
    pages_.BindUserFields(databaseName());
}

void DatabaseSetupPages::ButtonCancelKoumokuClick() { DtItem_->Cancel(); }

void DatabaseSetupPages::postItemRow()
{
    db::Table &items = dm_.TaItem;
    // Nothing is posted while the table is only browsing, and the source is not synced then
    // either.
    if (items.State() != db::DatasetState::Edit && items.State() != db::DatasetState::Insert)
        return;
    try {
        items.Post();
    } catch (const db::KeyViolation &) {
        // Only a key violation is swallowed; any other engine error leaves this method uncaught.
        items.Cancel();
    }
    DtItem_->Sync();
}

void DatabaseSetupPages::MsgBitBtn4OkClick()
{
    const QString name = databaseName();
    // An empty name is refused before anything is opened.
    if (name.isEmpty()) {
        messages_.show(QStringLiteral("データベース名称を指定してください"));
        return;
    }
    // The database is opened first, so a name that is not catalogued is refused before the maker
    // deletes anything.
    if (!pages_.OpenDatabase(name)) {
        messages_.show(QStringLiteral("データベース該当なし"));
        return;
    }
    // The open has detached the record page's views from the tables about to go.
    {
        const ui::BusyCursor busy;
        maker_.DeleteDatabase(name);
    }
    // After the deletion no database is open or chosen, and the item grids are resynced onto what
    // TaItem holds now.
    pages_.ForgetOpenDatabase();
    DtItem_->Sync();
    messages_.show(QStringLiteral("削除完了"));
}

void DatabaseSetupPages::ButtonSetteiClick()
{
    const QString password = pages_.EditPassword->text();
    // An empty password is refused without calling the maker.
    if (password.isEmpty()) {
        messages_.show(QStringLiteral("パスワード未設定"));
        return;
    }
    const bool set = maker_.SetOrCheckPassword(databaseName(), password);
    // Panel 0 is cleared when the maker reports false.
    STB_.panel(0).setText(set ? QStringLiteral("パスワード設定完了") : QString());
}

} // namespace database
