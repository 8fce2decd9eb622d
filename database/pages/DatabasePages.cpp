/*
 * Builds the database controls of the photo tabs and switches the open database. The controls are
 * the storage-mode labels and radios, the password box and the item group. Choosing goes through
 * chooseAndSwitch, which shows the catalogue list modally and then calls SwitchDatabase.
 * SwitchDatabase clears the user fields and opens through OpenDatabase. OpenDatabase attaches
 * tables after the password check, shows the mode and rebinds the user fields; SwitchDatabase then
 * loads the items. Signals tell other pages when tables detach, a database opens, user fields
 * bind, tables become ready and the chosen name changes. The chosen and record-page-ready flags
 * live in photo_, shared with those pages.
 */
#include "database/pages/DatabasePages.h"

#include "core/Log.h"
#include "database/model/DataMod.h"
#include "database/model/PhotoDatabase.h"
#include "database/model/PhotoTables.h"
#include "database/pages/FormDBList.h"
#include "database/pages/FormPassword.h"
#include "platform/db/DatabaseError.h"
#include "platform/ui/Guard.h"
#include "platform/ui/GuardedConnector.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/StatusBar.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace database {
namespace {

const QStringList kStorageModes{QStringLiteral("取込方式"), QStringLiteral("索引方式")};
const QString kNoSuchDatabase = QStringLiteral("データベース該当なし");

// The page's own layout, made when the page has none, so the pages built later can add theirs.
QBoxLayout &pageLayout(QWidget &page)
{
    if (auto *layout = qobject_cast<QBoxLayout *>(page.layout()))
        return *layout;
    auto *layout = new QVBoxLayout(&page);
    // The stretch sits at the end and every widget is inserted at 0, so widgets stay above the
    // stretch and the last one added is topmost.
    layout->addStretch(1);
    return *layout;
}

template <typename Widget>
Widget *onTop(QWidget &page, Widget *widget, const QString &name)
{
    widget->setObjectName(name);
    pageLayout(page).insertWidget(0, widget);
    return widget;
}

} // namespace

DatabasePages::DatabasePages(const PhotoTabControls &tab, core::Log &log, ui::StatusBar &STB,
                             ui::MessageService &messages, TDM &dm, PhotoDatabase &photo)
    : tab_(tab)
    , log_(log)
    , STB_(STB)
    , messages_(messages)
    , dm_(dm)
    , photo_(photo)
{
    // The controls must exist before connectHandlers runs, because it connects CheckPassword.
    buildControls();
    connectHandlers();
}

void DatabasePages::buildControls()
{
    const QString unknownMode = QStringLiteral("（保管形式）");
    LabelHokan = onTop(tab_.TabGazou, new QLabel(unknownMode), QStringLiteral("LabelHokan"));
    LabelHokan2 = onTop(tab_.TabKensaku, new QLabel(unknownMode), QStringLiteral("LabelHokan2"));
    RadioHokan = onTop(tab_.TabShinkiDB, new ui::RadioGroup(QStringLiteral("画像の保管"), kStorageModes),
                       QStringLiteral("RadioHokan"));
    // The new-database page starts with item 0, the first storage mode, selected.
    RadioHokan->setItemIndex(0);

    GroupBox9 = onTop(tab_.TabSheet2, new QGroupBox(QStringLiteral("パスワード設定")), QStringLiteral("GroupBox9"));
    CheckPassword = new QCheckBox(QStringLiteral("利用する"), GroupBox9);
    CheckPassword->setObjectName(QStringLiteral("CheckPassword"));
    LabelPass = new QLabel(QStringLiteral("パスワード"), GroupBox9);
    LabelPass->setObjectName(QStringLiteral("LabelPass"));
    EditPassword = new QLineEdit(GroupBox9);
    EditPassword->setObjectName(QStringLiteral("EditPassword"));
    EditPassword->setEchoMode(QLineEdit::Password);
    ButtonSettei = new QPushButton(QStringLiteral("設定(&S)"), GroupBox9);
    ButtonSettei->setObjectName(QStringLiteral("ButtonSettei"));
    // The password entry stays hidden until the check box is ticked; see CheckPasswordClick.
    for (QWidget *entry : passwordEntry())
        entry->hide();
    auto *passwordLayout = new QHBoxLayout(GroupBox9);
    passwordLayout->addWidget(CheckPassword);
    passwordLayout->addWidget(LabelPass);
    passwordLayout->addWidget(EditPassword, 1);
    passwordLayout->addWidget(ButtonSettei);

    GroupKoumokuCopy = onTop(tab_.TabSheet2, new QGroupBox(QStringLiteral("項目一覧 (項目名の変更のみ可能）")),
                             QStringLiteral("GroupKoumokuCopy"));
    GroupKoumokuCopy->hide();
    // Because each is inserted at 0, TabSheet2 ends up showing RadioHokanDisp, then
    // GroupKoumokuCopy, then GroupBox9, from the top.
    RadioHokanDisp = onTop(tab_.TabSheet2, new ui::RadioGroup(QStringLiteral("画像の保管"), kStorageModes),
                           QStringLiteral("RadioHokanDisp"));
    // Disabled: this radio only displays the open database's mode.
    RadioHokanDisp->setEnabled(false);
}

void DatabasePages::connectHandlers()
{
    const ui::GuardedConnector on(this, messages_);
    // EditDBNameKeyDown: Enter opens the list, whatever was typed.
    on(&tab_.EditDBName, &QLineEdit::returnPressed, &DatabasePages::ButtonDBNameClick);
    on(&tab_.Button17, &QPushButton::clicked, &DatabasePages::Button17Click);
    on(CheckPassword, &QCheckBox::toggled, &DatabasePages::CheckPasswordClick);
}

std::array<QWidget *, 3> DatabasePages::passwordEntry() const
{
    return {LabelPass, EditPassword, ButtonSettei};
}

QWidget *DatabasePages::window() const { return tab_.EditDBName.window(); }

void DatabasePages::InitPhotoTabs(const QString &lastName)
{
    // Starts from cleared user fields and the picture tab before trying the last database used.
    ResetDatabasePage();
    tab_.PagePhoto.setCurrentWidget(&tab_.TabGazou);
    bool chosen = false;
    // If the switch throws, chosen is never set true, so the database is marked not chosen.
    ui::guard(messages_, [&] { chosen = SwitchDatabase(lastName); });
    SetDatabaseChosen(chosen);
}

void DatabasePages::ResetDatabasePage()
{
    photo_.ClearUserFields();
    photo_.setRecordPageReady(true);
    GroupKoumokuCopy->hide();
}

void DatabasePages::CheckPasswordClick()
{
    const bool used = CheckPassword->isChecked();
    // Unticking clears any typed password before the entry is hidden, so PasswordGiven no longer
    // finds it.
    if (!used)
        EditPassword->clear();
    for (QWidget *entry : passwordEntry())
        entry->setVisible(used);
    if (used)
        EditPassword->setFocus();
}

void DatabasePages::ButtonDBNameClick()
{
    // Stays false when the switch stops with an error.
    photo_.setDatabaseChosen(false);
    const std::optional<bool> switched = chooseAndSwitch();
    if (!switched)
        tab_.EditDBName.clear();
    SetDatabaseChosen(switched.value_or(false));
}

void DatabasePages::SetDatabaseChosen(bool chosen)
{
    photo_.setDatabaseChosen(chosen);
    // Listeners always get the name from photo_, whether or not a database is chosen.
    emit chosenDatabaseShown(photo_.ChosenDatabaseName());
}

void DatabasePages::ForgetOpenDatabase()
{
    // The open name and mode are cleared before the database is marked not chosen.
    photo_.setOpened({}, false);
    SetDatabaseChosen(false);
}

void DatabasePages::Button17Click() { ChooseDatabase(); }

// True when the list was confirmed, even if the switch that followed failed.
bool DatabasePages::ChooseDatabase() { return chooseAndSwitch().has_value(); }

std::optional<bool> DatabasePages::chooseAndSwitch()
{
    // The record page is marked not ready while the list is open. A cancelled or absent list
    // returns before it is marked ready again.
    photo_.setRecordPageReady(false);
    dm_.TaIndex.Open();
    // A missing FormDBList_ is treated like a cancelled list.
    if (!FormDBList_ || FormDBList_->ShowModal() != ui::mrOk)
        return std::nullopt;
    const QString name = currentCatalogueName();
    tab_.EditDBName.setText(name);
    // An empty current name skips the switch and counts as not switched.
    const bool switched = !name.isEmpty() && SwitchDatabase(name);
    photo_.setRecordPageReady(true);
    return switched;
}

QString DatabasePages::currentCatalogueName() const
{
    // Eof and Bof together mean the catalogue table has no current row, so there is no name.
    if (dm_.TaIndex.Eof() && dm_.TaIndex.Bof())
        return {};
    return dm_.TaIndex.FieldByName(kNameField).AsString();
}

bool DatabasePages::SwitchDatabase(const QString &name)
{
    // User fields are cleared first, so a failed open leaves none bound.
    BindUserFields({});
    if (!OpenDatabase(name)) {
        messages_.show(kNoSuchDatabase);
        return false;
    }
    // Items are loaded only after a successful open, and only then is tablesReady emitted.
    dm_.LoadItemsFromTable();
    emit tablesReady();
    return true;
}

bool DatabasePages::OpenDatabase(const QString &name)
{
    if (name.isEmpty())
        return false;
    const std::optional<CatalogueEntry> entry = AttachTables(name);
    if (!entry)
        return false;
    ShowStorageMode(entry->indexMode);
    photo_.setOpened(name, entry->indexMode);
    BindUserFields(name);
    emit databaseOpened();
    // The name is announced here only if a database is already chosen. ButtonDBNameClick has just
    // set chosen false, so its own SetDatabaseChosen announces the name afterwards.
    if (photo_.DatabaseChosen())
        emit chosenDatabaseShown(photo_.ChosenDatabaseName());
    GroupKoumokuCopy->show();
    STB_.panel(0).setText(name);
    return true;
}

void DatabasePages::ShowStorageMode(bool indexMode)
{
    // Item 0 is the import mode and item 1 the index mode, in the order of kStorageModes.
    const int item = indexMode ? 1 : 0;
    RadioHokan->setItemIndex(item);
    RadioHokanDisp->setItemIndex(item);
    LabelHokan->setText(kStorageModes[item]);
    LabelHokan2->setText(kStorageModes[item]);
}

void DatabasePages::BindUserFields(const QString &name)
{
    if (name.isEmpty()) {
        photo_.ClearUserFields();
    } else {
        photo_.BindUserFields(dm_.TaPhoto);
        // Logs at most four user-field labels and stops at the first empty one. For example,
        // labels A, B and an empty one log "0 A" and "1 B".
        for (int i = 0; i < 4; ++i) {
            const QString &label = photo_.ItemName(PhotoDatabase::kFirstUserFieldSlot + i);
            if (label.isEmpty())
                break;
            log_.LogNormal(QString::number(i) + QLatin1Char(' ') + label);
        }
    }
    emit userFieldsBound(!name.isEmpty());
    // The path slot's field name is logged whether or not a database is bound.
    log_.LogNormal(QStringLiteral("DBEdit3  :") + photo_.ItemName(PhotoDatabase::kPathSlot));
}

std::optional<CatalogueEntry> DatabasePages::AttachTables(const QString &name)
{
    // The item list is emptied before the lookup, so an unknown name or a refused password also
    // leaves it empty.
    dm_.EmptyItemList();
    const std::optional<CatalogueEntry> entry = dm_.FindCatalogueEntry(name);
    if (!entry || !PasswordGiven(*entry))
        return std::nullopt;
    // The engine's error for a table that cannot be opened comes before anything is closed,
    // so the database open so far stays open.
    dm_.ProbeTables(name);
    // From here on the old tables are let go. Listeners are told first, then the status panel is
    // cleared and the tables are retargeted.
    emit tablesDetached();
    STB_.panel(0).clear();
    try {
        dm_.RetargetTables(name);
    } catch (const db::DatabaseError &) {
        messages_.show(QStringLiteral("Cannot Change ") + name);
        dm_.TaPhoto.Open();
        return std::nullopt;
    }
    // Both tables are opened on the new database before success is shown in the status bar.
    dm_.TaPhoto.Open();
    dm_.TaGazou.Open();
    STB_.panel(0).setText(QStringLiteral("ＤＢ切替完了"));
    return entry;
}

// The main window's own entry is tried first; otherwise a prompt asks until the password
// matches or the user cancels.
bool DatabasePages::PasswordGiven(const CatalogueEntry &entry)
{
    if (!entry.hasPassword)
        return true;
    // A password typed in the main window is used on a match and then discarded. The entry is
    // cleared and the check box unticked, and unticking hides the entry through
    // CheckPasswordClick.
    if (!EditPassword->text().isEmpty() && dm_.CataloguePasswordMatches(EditPassword->text())) {
        EditPassword->clear();
        CheckPassword->setChecked(false);
        return true;
    }
    // The prompt is parented to the window that holds EditDBName.
    TFormPassword prompt(window());
    // Each wrong password shows the refusal and asks again; only a result other than OK ends the
    // loop with false.
    while (prompt.ShowModal() == ui::mrOk) {
        if (dm_.CataloguePasswordMatches(prompt.Password()))
            return true;
        prompt.ShowRefused();
    }
    return false;
}

} // namespace database
