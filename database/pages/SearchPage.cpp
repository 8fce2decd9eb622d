/*
 * Searches the photo database by keywords and shows the hits, with one hit's picture on the search
 * tab. Field/keyword pairs, AND or OR, an order field and a direction make up SearchConditions.
 * database::RunSearch fills QuPhoto, and DqPhoto shows it in a read-only grid. Each search is
 * deferred through a single-shot timer, so the busy popup shows before the query runs. Clicking a
 * hit shows its picture in a fixed panel, fitted as the record page's check boxes choose, and
 * moves the record page to it through PhotoLookup. The multi view is filled from up to kGridHits
 * hits, with stretched pictures kept in a cache that is emptied whenever the database file's data
 * version changes. Results from a database that has since been detached are flagged and refused.
 */
#include "database/pages/SearchPage.h"

#include "core/PictureFile.h"
#include "database/model/DataMod.h"
#include "database/model/KeywordSearch.h"
#include "database/model/PhotoDatabase.h"
#include "database/pages/DatabasePages.h"
#include "database/pages/RecordPage.h"
#include "database/pages/SearchWindows.h"
#include "kit/StdArr.h"
#include "platform/dataui/DBGrid.h"
#include "platform/picture/Picture.h"
#include "platform/picture/PictureError.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/GuardedConnector.h"
#include "platform/ui/Named.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/StatusBar.h"
#include "viewers/CellPicture.h"
#include "viewers/LmMulti.h"
#include "viewers/PictureControl.h"
#include "viewers/PictureFit.h"
#include "viewers/ViewWindows.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTableView>

namespace database {
namespace {

// Caption of a condition button whose slot has no field chosen.
const QString kNoField = QStringLiteral("（項目）");
const QString kJpegType = QStringLiteral("JPEG");
// The order group holds the serial followed by this many user-slot choices, five buttons in all.
constexpr int kOrderChoices = 4;
// Decoded search pictures kept for repainting and refilling.
constexpr qsizetype kPictureCacheBytes = 64 * 1024 * 1024;

// Result columns of a hit (see SearchStatement): the serial, the picture type, and the fields
// of slots 9 and 10; slot 10 holds an index-mode record's picture path.
constexpr int kTypeColumn = 3;
constexpr int kSlot9Column = 5;
constexpr int kSlot10Column = 6;

// The slots the grid shows between the serial and the size.
constexpr int kGridFieldSlots = 3;

QPushButton *button(const QString &caption, const QString &name, QWidget *parent)
{
    return ui::named(new QPushButton(caption, parent), name);
}

// Both roles are set, so the same colour works on a push button's text and on a label's.
void setTextColour(QWidget &widget, Qt::GlobalColor colour)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::ButtonText, colour);
    palette.setColor(QPalette::WindowText, colour);
    widget.setPalette(palette);
}

QList<QRadioButton *> items(ui::RadioGroup &group)
{
    // bindOrderChoices and conditions index this list by item position, with the serial at 0.
    return group.findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly);
}

// The grid's widths as they stand, so a rebinding keeps what the user or the settings gave.
std::vector<int> columnWidths(const QTableView &grid)
{
    // One width per model column; the first binding takes them from the placeholder grid the page
    // replaces.
    std::vector<int> widths;
    for (int column = 0; column < grid.model()->columnCount(); ++column)
        widths.push_back(grid.columnWidth(column));
    return widths;
}

} // namespace

// DqPhoto wraps QuPhoto on the database file; pictures_ holds decoded pictures up to its byte
// budget.
SearchPage::SearchPage(TDM &dm, db::Database &file, PhotoDatabase &photo, RecordPage &recordPage,
                       viewers::TFormMulti &FormMulti, ui::MessageService &messages, ui::StatusBar &STB,
                       QWidget &TabKensaku, QTableView &gridPlaceholder)
    : DqPhoto(dm.QuPhoto, file)
    , dm_(dm)
    , file_(file)
    , photo_(photo)
    , recordPage_(recordPage)
    , FormMulti_(FormMulti)
    , messages_(messages)
    , report_(ui::errorBox(messages))
    , STB_(STB)
    , lookup_(dm, [this](const QString &text) { setStatus(text); })
    , pictures_(kPictureCacheBytes)
{
    DqPhoto.setErrorReport(report_);
    // Controls must exist before connectHandlers wires them.
    buildControls(TabKensaku, gridPlaceholder);
    connectHandlers();
    // Clearing last leaves the conditions empty, QuPhoto closed and the grid empty.
    ClearSearch();
}

SearchPage::~SearchPage()
{
    // The two popups made in buildControls are deleted with the page.
    delete FormPopJouken;
    delete FormPopKensaku;
}

void SearchPage::buildControls(QWidget &TabKensaku, QTableView &gridPlaceholder)
{
    GroupKensaku = new QGroupBox(QStringLiteral("検索条件"), &TabKensaku);
    GroupKensaku->setObjectName(QStringLiteral("GroupKensaku"));
    ArButtonKensaku = new kit::TArButton(&TabKensaku);
    ArButtonKensaku->setObjectName(QStringLiteral("ArButtonKensaku"));
    ArEditKeyword = new kit::TArEdit(&TabKensaku);
    ArEditKeyword->setObjectName(QStringLiteral("ArEditKeyword"));
    auto *conditionsLayout = new QGridLayout(GroupKensaku);
    // Both arrays get kSlots controls parented to the condition group; row n holds button n and
    // keyword edit n.
    for (kit::TArCntrl *array : std::initializer_list<kit::TArCntrl *>{ArButtonKensaku, ArEditKeyword}) {
        array->SetArryParent(GroupKensaku);
        array->SetNumOfArry(SearchConditions::kSlots);
    }
    for (int n = 0; n < SearchConditions::kSlots; ++n) {
        conditionsLayout->addWidget(ArButtonKensaku->GetCntrl(n), n, 0);
        conditionsLayout->addWidget(ArEditKeyword->GetCntrl(n), n, 1);
    }
    Button10 = button(QStringLiteral("検索(&K)"), QStringLiteral("Button10"), GroupKensaku);
    Button9 = button(QStringLiteral("消去(&E)"), QStringLiteral("Button9"), GroupKensaku);
    // Index 0 is AND; conditions maps any other index to OR.
    RadioJouken = new ui::RadioGroup({}, {QStringLiteral("AND"), QStringLiteral("OR")}, GroupKensaku);
    RadioJouken->setObjectName(QStringLiteral("RadioJouken"));
    RadioJouken->setItemIndex(0);
    conditionsLayout->addWidget(Button10, 0, 2);
    conditionsLayout->addWidget(Button9, 1, 2);
    conditionsLayout->addWidget(RadioJouken, 2, 2, 2, 1);

    // The four empty captions are filled with user-slot names by bindOrderChoices.
    QStringList orderItems{kSerialField};
    for (int i = 0; i < kOrderChoices; ++i)
        orderItems << QString();
    RadioHyouji2 = new ui::RadioGroup(QStringLiteral("表示順"), orderItems, &TabKensaku);
    RadioHyouji2->setObjectName(QStringLiteral("RadioHyouji2"));
    RadioHyouji2->setItemIndex(0);
    CheckShoujun = new QCheckBox(QStringLiteral("昇順"), &TabKensaku);
    CheckShoujun->setObjectName(QStringLiteral("CheckShoujun"));
    CheckShoujun->setChecked(true);
    LabelCt = new QLabel(&TabKensaku);
    LabelCt->setObjectName(QStringLiteral("LabelCt"));
    setTextColour(*LabelCt, Qt::blue);
    auto *count = new QHBoxLayout;
    count->addWidget(new QLabel(QStringLiteral("検索結果"), &TabKensaku));
    count->addWidget(LabelCt);
    count->addWidget(new QLabel(QStringLiteral("件"), &TabKensaku));
    auto *options = new QVBoxLayout;
    options->addWidget(RadioHyouji2);
    options->addWidget(CheckShoujun);
    options->addLayout(count);
    options->addStretch(1);

    PanelKensaku = new QFrame(&TabKensaku);
    PanelKensaku->setObjectName(QStringLiteral("PanelKensaku"));
    PanelKensaku->setFixedSize(kPanel);
    ImageKensaku = new viewers::PictureControl(PanelKensaku);
    ImageKensaku->setObjectName(QStringLiteral("ImageKensaku"));
    ImageKensaku->setCover(kPanel);
    (new QVBoxLayout(PanelKensaku))->addWidget(ImageKensaku);
    PanelKensaku->layout()->setContentsMargins({});

    DBGridQuery = new dataui::DBGrid(DqPhoto, &TabKensaku);
    DBGridQuery->setObjectName(QStringLiteral("DBGridQuery"));
    DBGridQuery->setReadOnly(true);
    DBGridQuery->setRowSelect(true);
    // Widths come from the placeholder before it is replaced further down.
    bindColumns(columnWidths(gridPlaceholder));
    bindOrderChoices();
    PopQuery = new QMenu(DBGridQuery);
    PopQuery->setObjectName(QStringLiteral("PopQuery"));
    N4 = PopQuery->addAction(QStringLiteral("単独"));
    N4->setObjectName(QStringLiteral("N4"));
    N5 = PopQuery->addAction(QStringLiteral("複数"));
    N5->setObjectName(QStringLiteral("N5"));
    PopQuery->addSeparator();
    Delete3 = PopQuery->addAction(QStringLiteral("削除"));
    Delete3->setObjectName(QStringLiteral("Delete3"));
    DBGridQuery->setPopupMenu(PopQuery);

    // The conditions scroll rather than make the main window taller than its other pages.
    auto *conditions = new QWidget;
    auto *top = new QHBoxLayout(conditions);
    top->addWidget(GroupKensaku);
    top->addLayout(options);
    top->addWidget(PanelKensaku, 0, Qt::AlignTop);
    auto *conditionsArea = new QScrollArea(&TabKensaku);
    conditionsArea->setFrameShape(QFrame::NoFrame);
    conditionsArea->setWidgetResizable(true);
    conditionsArea->setWidget(conditions);
    auto *page = qobject_cast<QBoxLayout *>(TabKensaku.layout());
    if (!page)
        page = new QVBoxLayout(&TabKensaku);
    // The scrolling conditions go above whatever the tab already holds.
    page->insertWidget(0, conditionsArea);
    // The grid takes the placeholder's place in the layout and the placeholder is deleted; without
    // one there, the grid is appended with stretch 1.
    if (page->replaceWidget(&gridPlaceholder, DBGridQuery))
        delete &gridPlaceholder;
    else
        page->addWidget(DBGridQuery, 1);

    TimerKensaku.setSingleShot(true);
    // The timer is single-shot, so each start runs one search.
    TimerKensaku.setInterval(0);
    FormPopJouken = new TFormPopJouken(TabKensaku.window());
    FormPopKensaku = new TFormPopKensaku(TabKensaku.window());
}

void SearchPage::connectHandlers()
{
    // Each condition button passes its slot index; exceptions go to the error box.
    ArButtonKensaku->OnClick = ui::guarded(report_, [this](QObject *, int Index) { ArButtonKensakuClick(Index); });
    const ui::GuardedConnector on(this, report_);
    on(Button10, &QPushButton::clicked, &SearchPage::StartSearch);
    on(Button9, &QPushButton::clicked, &SearchPage::ClearSearch);
    // Changing the order field or the direction runs the search again.
    on(RadioHyouji2, &ui::RadioGroup::itemClicked, &SearchPage::StartSearch);
    on(CheckShoujun, &QCheckBox::clicked, &SearchPage::StartSearch);
    on(&TimerKensaku, &QTimer::timeout, [this] {
        // The handler puts the interval back to 0 after StartSearch's start(1).
        TimerKensaku.setInterval(0);
        // The busy cursor lasts until RunSearch returns or throws.
        const ui::BusyCursor busy;
        RunSearch();
    });
    on(DBGridQuery, &QTableView::clicked, &SearchPage::ShowSearchHitPicture);
    // A right click acts on its row as a left click does before the menu opens.
    on(PopQuery, &QMenu::aboutToShow, &SearchPage::ShowSearchHitPicture);
    on(Delete3, &QAction::triggered, &SearchPage::Delete3Click);
}

void SearchPage::followSwitches(DatabasePages &pages)
{
    // A temporary connector is enough, since the connection outlives it.
    ui::GuardedConnector(this, report_)(&pages, &DatabasePages::userFieldsBound, &SearchPage::BindUserFields);
    connect(&pages, &DatabasePages::tablesDetached, this, [this] { letGoOfDatabase(); });
}

void SearchPage::letGoOfDatabase()
{
    // If QuPhoto is still active, its hits belong to the database being detached. HasResult and
    // Delete3Click refuse them until forgetHits runs on the next search or clear.
    hitsOfEarlierDatabase_ = dm_.QuPhoto.Active();
    forgetShownHit();
}

void SearchPage::forgetShownHit()
{
    shownSerial_.reset();
    ImageKensaku->setPicture(QImage());
}

void SearchPage::BindUserFields(bool fromTable)
{
    // Widths are read from the grid as it stands, so a rebinding keeps the user's column sizes.
    bindColumns(columnWidths(*DBGridQuery));
    if (fromTable)
        bindOrderChoices();
}

void SearchPage::bindColumns(const std::vector<int> &widths)
{
    const auto column = [&](const QString &field, int index) {
        // A column with no recorded width gets 0.
        return dataui::GridColumn{field, {}, index < int(widths.size()) ? widths[size_t(index)] : 0, true};
    };
    // Six columns: the serial, three user slots from kFirstUserFieldSlot, the size and the updated
    // date.
    std::vector<dataui::GridColumn> columns{column(kSerialField, 0)};
    for (int i = 0; i < kGridFieldSlots; ++i)
        columns.push_back(column(photo_.ItemName(PhotoDatabase::kFirstUserFieldSlot + i), i + 1));
    columns.push_back(column(kSizeField, kGridFieldSlots + 1));
    columns.push_back(column(kUpdatedField, kGridFieldSlots + 2));
    DBGridQuery->setColumns(std::move(columns));
}

void SearchPage::bindOrderChoices()
{
    const QList<QRadioButton *> choices = items(*RadioHyouji2);
    // Buttons 1 to 4 take slots kFirstUserFieldSlot to kFirstUserFieldSlot+3; button 0 stays the
    // serial.
    for (int i = 0; i < kOrderChoices; ++i)
        choices[i + 1]->setText(photo_.ItemName(PhotoDatabase::kFirstUserFieldSlot + i));
}

void SearchPage::showSlotField(int slot, const QString &field)
{
    // fields_ keeps each slot's chosen field for conditions(); an empty field shows kNoField in
    // black, a chosen one its name in blue.
    fields_[size_t(slot)] = field;
    QPushButton *fieldButton = ArButtonKensaku->GetCntrl(slot);
    fieldButton->setText(field.isEmpty() ? kNoField : field);
    setTextColour(*fieldButton, field.isEmpty() ? Qt::black : Qt::blue);
}

void SearchPage::ArButtonKensakuClick(int Index)
{
    FormPopJouken->ListBox->clear();
    // Lists the user slots from the first up to the first empty name.
    for (int slot = PhotoDatabase::kFirstUserFieldSlot; !photo_.ItemName(slot).isEmpty(); ++slot)
        FormPopJouken->ListBox->addItem(photo_.ItemName(slot));
    // Any result but 1, or no selected item, leaves the slot as it was.
    if (FormPopJouken->ShowModal() != 1 || !FormPopJouken->ListBox->currentItem())
        return;
    showSlotField(Index, FormPopJouken->ListBox->currentItem()->text());
    ArEditKeyword->GetCntrl(Index)->setFocus();
}

void SearchPage::StartSearch()
{
    FormPopKensaku->show();
    // start(1) sets a 1 ms interval; the search runs on the timeout, after the popup has had its
    // turn to show.
    TimerKensaku.start(1);
}

SearchConditions SearchPage::conditions() const
{
    SearchConditions conditions;
    for (int n = 0; n < SearchConditions::kSlots; ++n)
        conditions.keywords[size_t(n)] = {fields_[size_t(n)], ArEditKeyword->GetCntrl(n)->text()};
    // Index 0 gives AND; anything else gives OR.
    conditions.junction = RadioJouken->ItemIndex() == 0 ? Junction::And : Junction::Or;
    // The checked order button's caption, the serial or a user-slot name, is the field ordered by.
    conditions.orderField = items(*RadioHyouji2).value(RadioHyouji2->ItemIndex())->text();
    conditions.ascending = CheckShoujun->isChecked();
    return conditions;
}

// The panel shows a hit the grid lists, once clicked.
void SearchPage::forgetHits()
{
    // A new search starts from no hits and no shown picture, and clears the earlier-database flag.
    hits_ = 0;
    LabelCt->clear();
    hitsOfEarlierDatabase_ = false;
    forgetShownHit();
}

void SearchPage::RunSearch()
{
    forgetHits();
    // However the search ends, the popup goes and the grid shows what QuPhoto holds; an
    // engine's refusal is reported after that, by the caller.
    const auto tidy = qScopeGuard([this] {
        DqPhoto.Sync();
        FormPopKensaku->close();
    });
    // RunSearch returns the hit count; if it throws, the scope guard still syncs the grid and
    // closes the popup.
    hits_ = database::RunSearch(dm_, photo_, conditions());
    LabelCt->setText(QString::number(hits_));
    setStatus(hits_ == 0 ? QStringLiteral("検索該当なし") : QStringLiteral("検索終了"));
}

void SearchPage::ClearSearch()
{
    for (int n = 0; n < SearchConditions::kSlots; ++n) {
        showSlotField(n, {});
        ArEditKeyword->GetCntrl(n)->clear();
    }
    forgetHits();
    // Closing QuPhoto makes HasResult false until the next search.
    dm_.QuPhoto.Close();
    DqPhoto.Sync();
}

// With no file-list check set, pictures are never stretched.
bool SearchPage::stretched() const { return fileListStretch_ && fileListStretch_->isChecked(); }

int SearchPage::selectedSerial() { return dm_.QuPhoto.FieldByName(kSerialField).AsInteger(); }

QString SearchPage::pictureKey(int serial) const
{
    // Example: database "photos", serial 7 gives "photos/7", so keys from different databases do
    // not collide.
    return photo_.OpenDatabaseName() + QLatin1Char('/') + QString::number(serial);
}

picture::Picture SearchPage::storedPicture()
{
    // The type comes from the hit row's column, while the bytes come from the picture row the
    // lookup placed TaGazou on.
    if (dm_.QuPhoto.Fields(kTypeColumn).AsString() == kJpegType)
        return picture::Picture::FromBlob(dm_.TaGazouBlobField().AsBytes());
    return picture::Picture::FromBlob(dm_.TaGazouBMP().AsBytes(), picture::PictureFormat::Bmp);
}

picture::Picture SearchPage::hitSource()
{
    // In index mode the slot-10 column of the hit row is the file loaded.
    return photo_.IndexMode() ? core::LoadPicture(dm_.QuPhoto.Fields(kSlot10Column).AsString()) : storedPicture();
}

QImage SearchPage::cachedPicture(const QString &key, const viewers::PictureCache::CoverOf &coverOf,
                                 const viewers::PictureCache::Loader &load)
{
    const quint64 version = file_.dataVersion();
    // Example: the cache was filled at version 5 and the file now reports 6, so every picture is
    // dropped before version 6 is kept.
    if (version != picturesVersion_) {
        pictures_.clear();
        picturesVersion_ = version;
    }
    return pictures_.picture(key, coverOf, load);
}

QImage SearchPage::hitPicture(int serial, const viewers::PictureCache::CoverOf &coverOf)
{
    // In index mode the key is the path itself, so records naming the same file share one cache
    // entry.
    const QString key = photo_.IndexMode() ? dm_.QuPhoto.Fields(kSlot10Column).AsString() : pictureKey(serial);
    return cachedPicture(key, coverOf, [this] { return hitSource(); });
}

void SearchPage::ShowSearchHitPicture()
{
    if (!HasResult())
        return;
    const int serial = selectedSerial();
    // A stored picture is shown from its row, found before the record page moves to the hit.
    const bool stored = !photo_.IndexMode();
    // A stored hit without a picture row ends here, and the panel keeps what it showed.
    if (stored && !lookup_.LocatePicture(serial))
        return;
    try {
        ImageKensaku->setSource(hitSource());
    } catch (const picture::PictureError &) {
        // A stored picture that fails to decode goes on to the error box; a missing index-mode
        // file gets the "not found" message.
        if (stored)
            throw;
        messages_.show(QStringLiteral("画像が見つかりません"));
        return;
    }
    // The serial is recorded only once a picture is on the panel, for ShowsSelectedHit.
    shownSerial_ = serial;
    FitSearchPicture();
    // Only after the picture is shown does the lookup move to the hit's record.
    lookup_.LocatePhoto(serial, !stored);
}

void SearchPage::FitSearchPicture()
{
    // Stretching follows this page's file-list check, while the frame follows the record page's
    // two check boxes.
    ImageKensaku->setStretch(stretched());
    const RecordPage::PictureFitChoice fit = recordPage_.PictureFit();
    PanelKensaku->setFixedSize(
        viewers::FitPictureFrame(ImageKensaku->pictureSize(), kPanel, fit.stretch, fit.keepRatio).frame);
}

void SearchPage::Delete3Click()
{
    if (hitsOfEarlierDatabase_)
        return;
    const int serial = selectedSerial();
    // dm_.LocatePhoto moves the record table to the hit; if it is not found, nothing is deleted.
    if (!dm_.LocatePhoto(serial))
        return;
    // The record page deletes the record and its picture row; the status below replaces its
    // messages.
    recordPage_.DeleteCurrentRecord();
    setStatus(QStringLiteral("削除完了"));
}

bool SearchPage::ShowsSelectedHit()
{
    // True only when the panel shows the hit the grid's current row stands on.
    return shownSerial_ && dm_.QuPhoto.Active() && selectedSerial() == *shownSerial_;
}

void SearchPage::ViewHitPicture(viewers::ViewWindows &views)
{
    if (!ShowsSelectedHit())
        return;
    const std::optional<db::Field> path = dm_.QuPhoto.FindField(photo_.ItemName(PhotoDatabase::kPathSlot));
    // A database without the path field gives the view an empty name.
    views.ViewPanelPicture(*ImageKensaku, path ? path->AsString() : QString());
}

bool SearchPage::HasResult() const { return !hitsOfEarlierDatabase_ && dm_.QuPhoto.Active(); }

void SearchPage::FillMultiView()
{
    if (!HasResult())
        return;
    // The record page's ready flag is saved, turned off during the walk and restored by the scope
    // guard even when the walk throws.
    const bool recordPageReady = photo_.RecordPageReady();
    {
        // The record page stays where it is while the walk moves the record table.
        const auto restore = qScopeGuard([&] { photo_.setRecordPageReady(recordPageReady); });
        photo_.setRecordPageReady(false);
        const ui::BusyCursor busy;
        fillCells();
    }
    // A page that was ready then shows the record the walk left the table on.
    if (recordPageReady)
        recordPage_.DBEditRenbanChange();
}

void SearchPage::fillCells()
{
    const bool stretch = stretched();
    db::Query &hits = dm_.QuPhoto;
    hits.First();
    // The walk starts at the first hit and stops at kGridHits cells or at the end of the hits.
    for (int cell = 0; cell < kGridHits && !hits.Eof(); ++cell, hits.Next()) {
        const int serial = selectedSerial();
        // A hit whose record cannot be located stops the fill, leaving later cells as they were.
        if (!lookup_.LocatePhoto(serial, !photo_.IndexMode()))
            return;
        // A picture that does not load leaves the cell empty, without a word. An unstretched
        // cell shows its picture's top left at full scale, a decode too large to keep cached.
        try {
            if (stretch) {
                FormMulti_.SetCellPicture(cell, hitPicture(serial, viewers::StretchedCellCover), stretch);
            } else {
                FormMulti_.SetCellPicture(cell, hitSource(), stretch);
            }
        } catch (const picture::PictureError &) {
            // Only picture errors are caught; the cell becomes empty and still gets its title.
            FormMulti_.SetCellPicture(cell, QImage(), stretch);
        }
        // The title is the slot-9 and slot-10 columns joined by a space.
        FormMulti_.SetCellTitle(cell, hits.Fields(kSlot9Column).AsString() + QLatin1Char(' ') +
                                          hits.Fields(kSlot10Column).AsString());
    }
}

// Status panel 0 is shared with the record page; each message replaces the last.
void SearchPage::setStatus(const QString &text) { STB_.panel(0).setText(text); }

} // namespace database
