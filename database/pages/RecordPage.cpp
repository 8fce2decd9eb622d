/*
 * Puts the open database's current record on the database tab as field controls beside a picture
 * panel, and keeps that panel on the record's picture as the record table moves. The constructor
 * builds both columns and wraps the page in a scroll area in the tab. It then wires every button
 * and the navigator through connectors that send exceptions to the page's error box, binds the
 * user fields and shows any record already open. A picture comes by one of three routes. In index
 * mode it is the file or web address in the path field. Otherwise it is the picture row's JPEG
 * bytes, or the bitmap read through the hidden DBImage, with PhotoLookup first placing TaGazou on
 * the row for the record's serial. The update button follows DtPhoto's editing state, and the
 * export writes the picture's bytes to a ".jpg" file.
 */
#include "database/pages/RecordPage.h"

#include "core/Log.h"
#include "core/PictureFile.h"
#include "database/model/DataMod.h"
#include "database/model/PhotoDatabase.h"
#include "database/pages/DatabasePages.h"
#include "database/pages/PhotoSources.h"
#include "database/pages/PictureFetch.h"
#include "kit/MsgBtn.h"
#include "platform/dataui/DBEdit.h"
#include "platform/dataui/DBImage.h"
#include "platform/dataui/DBMemo.h"
#include "platform/dataui/NavigatorBar.h"
#include "platform/db/DatabaseError.h"
#include "platform/picture/Picture.h"
#include "platform/picture/PictureError.h"
#include "platform/ui/GuardedConnector.h"
#include "platform/ui/Named.h"
#include "platform/ui/StatusBar.h"
#include "viewers/PictureControl.h"
#include "viewers/PictureFit.h"
#include "viewers/ViewWindows.h"

#include <QBuffer>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>
#include <system_error>

namespace database {
namespace {

using ui::named;

// Size of PanelPhoto before any picture is fitted; FitRecordPicture resizes it from then on.
constexpr QSize kDesignPanel{185, 160};
// Value of the picture-type field for pictures stored as JPEG bytes; any other value goes through
// the bitmap field.
const QString kJpegType = QStringLiteral("JPEG");

// A named check box with its starting state, parented to the picture group.
QCheckBox *designCheck(const QString &name, const QString &caption, bool checked, QWidget *parent)
{
    auto *check = named(new QCheckBox(caption, parent), name);
    check->setChecked(checked);
    return check;
}

// The file dialog of the export: JPEG files, ".jpg" added to a name typed without it.
QString askExportFile(QWidget *parent, const QString &folder, const QString &suggestedName)
{
    QFileDialog dialog(parent, {}, folder, QStringLiteral("JPEG (*.jpg)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("jpg"));
    dialog.selectFile(suggestedName);
    // A cancelled dialog or no selection gives an empty string, which Button12Click takes as "do
    // nothing".
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

void writeWhole(const QString &path, const QByteArray &bytes)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // export leaves any existing file as it was.
    QSaveFile file(path);
    // A short write counts as failure too; the exception carries the path and Qt's error text, and
    // the guarded click handler shows it.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error((path + QStringLiteral(" : ") + file.errorString()).toStdString());
}

QByteArray encodeJpeg(const QImage &image)
{
    QByteArray bytes;
    // The JPEG is encoded into memory, so nothing touches the disk until writeWhole.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // save returns false when no JPEG writer is available or the image is null; that becomes an
    // exception instead of an empty result.
    if (!image.save(&buffer, "JPG"))
        throw std::runtime_error("the bitmap could not be encoded as JPEG");
    return bytes;
}

} // namespace

// Members are built in declaration order, so report_ exists before lookup_, whose status callback
// writes to STB_. By default the save dialog is the JPEG dialog parented to this page;
// setSaveDialog can replace it.
RecordPage::RecordPage(TDM &dm, PhotoSources &sources, PhotoDatabase &photo,
                       ui::MessageService &messages, ui::StatusBar &STB, core::Log &log,
                       viewers::ViewWindows &viewWindows, QWidget &TabGazou)
    : QWidget(&TabGazou)
    , dm_(dm)
    , sources_(sources)
    , photo_(photo)
    , messages_(messages)
    , report_(ui::errorBox(messages))
    , STB_(STB)
    , lookup_(dm, [this](const QString &text) { setStatus(text); })
    , log_(log)
    , viewWindows_(viewWindows)
    , saveDialog_([this](const QString &folder, const QString &suggestedName) {
        return askExportFile(this, folder, suggestedName);
    })
{
    setObjectName(QStringLiteral("RecordPage"));
    // Both data sources report into the same error box as the page's handlers.
    sources_.DtPhoto.setErrorReport(report_);
    sources_.DtGazou.setErrorReport(report_);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    // The record group takes the spare width; the picture column keeps its own size.
    layout->addWidget(buildRecordGroup(), 1);
    layout->addWidget(buildPictureColumn());
    // The tab's column ends in a stretch; the page takes the room it gave.
    auto *pageLayout = qobject_cast<QBoxLayout *>(TabGazou.layout());
    // Without a box layout on the tab, one is made that ends in a stretch, so the insertion below
    // always has a last item to go before.
    if (!pageLayout) {
        pageLayout = new QVBoxLayout(&TabGazou);
        pageLayout->addStretch(1);
    }
    // The page scrolls, so the main window keeps any size the user gave it.
    auto *scroll = new QScrollArea(&TabGazou);
    scroll->setObjectName(QStringLiteral("ScrollGazou"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(this);
    // Example: a tab column of [controls, stretch] has count 2, so the scroll area goes in at 1,
    // giving [controls, scroll, stretch].
    pageLayout->insertWidget(pageLayout->count() - 1, scroll, 1);
    // The trailing stretch drops to 0, so the scroll area alone takes the tab's spare height.
    pageLayout->setStretch(pageLayout->count() - 1, 0);
    connectHandlers();
    // Fits the empty panel with the starting choices: no stretching, ratio kept.
    FitRecordPicture(CheckStretch2->isChecked(), CheckHiritsu2->isChecked());
    // The button is off until the user types into a pending record; followTypedEdits handles it
    // after this.
    ButtonUpdate->setEnabled(false);
    // A database opened before the page was made shows at once.
    BindUserFields();
    if (!photo_.OpenDatabaseName().isEmpty())
        ui::guard(report_, [this] { ShowOpenedRecord(); });
}

QWidget *RecordPage::buildRecordGroup()
{
    auto *column = new QWidget(this);
    GroupBox5 = named(new QGroupBox(QStringLiteral("データベース"), column), QStringLiteral("GroupBox5"));

    // Each edit is bound to DtPhoto by field name and parented to the record group.
    const auto edit = [this](const QString &name, const QString &field) {
        return named(new dataui::DBEdit(sources_.DtPhoto, field, GroupBox5), name);
    };
    DBEditRenban = edit(QStringLiteral("DBEditRenban"), kSerialField);
    DBEditKoushinbi = edit(QStringLiteral("DBEditKoushinbi"), kUpdatedField);
    DBEditSize = edit(QStringLiteral("DBEditSize"), kSizeField);
    // The three user-field edits and the memo start bound to no field; BindUserFields names their
    // fields.
    DBEdit1 = edit(QStringLiteral("DBEdit1"), {});
    DBEdit2 = edit(QStringLiteral("DBEdit2"), {});
    DBEdit3 = edit(QStringLiteral("DBEdit3"), {});
    DBMemo1 = named(new dataui::DBMemo(sources_.DtPhoto, {}, GroupBox5), QStringLiteral("DBMemo1"));
    // Click focus keeps the updated date and size out of the tab order while leaving them
    // clickable.
    DBEditKoushinbi->setFocusPolicy(Qt::ClickFocus);
    DBEditSize->setFocusPolicy(Qt::ClickFocus);
    LabelNo2 = named(new QLabel(QStringLiteral("分類"), GroupBox5), QStringLiteral("LabelNo2"));
    LabelNo3 = named(new QLabel(QStringLiteral("タイトル"), GroupBox5), QStringLiteral("LabelNo3"));
    LabelNo4 = named(new QLabel(QStringLiteral("ファイル名"), GroupBox5), QStringLiteral("LabelNo4"));
    LabelNo5 = named(new QLabel(QStringLiteral("説明"), GroupBox5), QStringLiteral("LabelNo5"));

    Button7 = named(new QPushButton(QStringLiteral("追加(&N)"), GroupBox5), QStringLiteral("Button7"));
    ButtonUpdate = named(new QPushButton(QStringLiteral("更新(&U)"), GroupBox5), QStringLiteral("ButtonUpdate"));
    // The delete button asks for confirmation with its display message; its OnOkClick is set in
    // connectHandlers.
    MsgBitBtn3 = named(new kit::TMsgBitBtn(messages_, GroupBox5), QStringLiteral("MsgBitBtn3"));
    MsgBitBtn3->setText(QStringLiteral("削除(&D)"));
    MsgBitBtn3->setDisplayMsg(QStringLiteral("レコード削除 ＯＫ？"));
    ButtonCancel = named(new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), GroupBox5), QStringLiteral("ButtonCancel"));
    DBNavigator5 = named(new dataui::NavigatorBar(sources_.DtPhoto, report_, GroupBox5), QStringLiteral("DBNavigator5"));

    auto *grid = new QGridLayout(GroupBox5);
    grid->addWidget(new QLabel(QStringLiteral("連番"), GroupBox5), 0, 0);
    grid->addWidget(DBEditRenban, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("更新日"), GroupBox5), 0, 2);
    grid->addWidget(DBEditKoushinbi, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("ｻｲｽﾞ"), GroupBox5), 1, 0);
    grid->addWidget(DBEditSize, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("ﾊﾞｲﾄ"), GroupBox5), 1, 2);
    // Rows 0 and 1 hold the fixed fields. The four user fields take rows 2 to 5, each edit
    // spanning columns 1 to 3, so the buttons land on row 6 and the navigator on row 7.
    int row = 2;
    for (auto [label, edit] : {std::pair<QLabel *, QWidget *>{LabelNo2, DBEdit1}, {LabelNo3, DBEdit2},
                               {LabelNo4, DBEdit3}, {LabelNo5, DBMemo1}}) {
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row++, 1, 1, 3);
    }
    auto *buttons = new QHBoxLayout;
    for (QWidget *button : {static_cast<QWidget *>(Button7), static_cast<QWidget *>(ButtonUpdate),
                            static_cast<QWidget *>(MsgBitBtn3), static_cast<QWidget *>(ButtonCancel)})
        buttons->addWidget(button);
    buttons->addStretch(1);
    grid->addLayout(buttons, row++, 0, 1, 4);
    grid->addWidget(DBNavigator5, row, 0, 1, 4, Qt::AlignLeft);

    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(GroupBox5);
    // The stretch keeps the group at the top of its column.
    layout->addStretch(1);
    return column;
}

QWidget *RecordPage::buildPictureColumn()
{
    auto *column = new QWidget(this);
    GroupBox6 = named(new QGroupBox(QStringLiteral("画像"), column), QStringLiteral("GroupBox6"));
    // "伸縮" starts unchecked and "比率調整" checked; the constructor's first fit uses these states.
    CheckStretch2 = designCheck(QStringLiteral("CheckStretch2"), QStringLiteral("伸縮"), false, GroupBox6);
    CheckHiritsu2 = designCheck(QStringLiteral("CheckHiritsu2"), QStringLiteral("比率調整"), true, GroupBox6);
    Button8 = named(new QPushButton(QStringLiteral("設定(&S)"), GroupBox6), QStringLiteral("Button8"));
    // Button8 is hidden but its click handler is still connected.
    Button8->hide();
    Button12 = named(new QPushButton(QStringLiteral("ファイル書出(&W)"), GroupBox6), QStringLiteral("Button12"));
    auto *options = new QHBoxLayout(GroupBox6);
    options->addWidget(CheckStretch2);
    options->addWidget(CheckHiritsu2);
    options->addWidget(Button8);
    options->addWidget(Button12);

    // The panel changes its size within a fixed area, so nothing beside it moves; a square
    // picture makes it 288 wide.
    auto *area = new QWidget(column);
    // The area is kLargestPanel.height() on both sides, 288 by 288.
    area->setFixedSize(kLargestPanel.height(), kLargestPanel.height());
    PanelPhoto = named(new QFrame(area), QStringLiteral("PanelPhoto"));
    PanelPhoto->setFrameStyle(QFrame::Box | QFrame::Plain);
    PanelPhoto->resize(kDesignPanel);
    ImagePhoto = named(new viewers::PictureControl(PanelPhoto), QStringLiteral("ImagePhoto"));
    // Scroll bars and frame are off; the panel's own box frame draws the border.
    ImagePhoto->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ImagePhoto->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ImagePhoto->setFrameShape(QFrame::NoFrame);
    ImagePhoto->setCover(kLargestPanel);
    auto *fill = new QVBoxLayout(PanelPhoto);
    // The 1-pixel margin leaves the panel's box line visible around the picture.
    fill->setContentsMargins(1, 1, 1, 1);
    fill->addWidget(ImagePhoto);
    // DBImage is never shown. It only carries the picture row's bitmap field, which
    // ShowCurrentPicture and exportBytes read after syncing DtGazou.
    DBImage = named(new dataui::DBImage(sources_.DtGazou, kBitmapField, column), QStringLiteral("DBImage"));
    DBImage->hide();

    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(GroupBox6);
    layout->addWidget(area);
    layout->addStretch(1);
    return column;
}

void RecordPage::connectHandlers()
{
    // Each connection calls the member on this page and sends any exception it throws to report_.
    const ui::GuardedConnector on(this, report_);
    // A change of the serial edit is what moves the picture to the new record.
    on(DBEditRenban, &dataui::DBEdit::changed, &RecordPage::DBEditRenbanChange);
    // Connected after the bar's own moves, so the flag is set once the move is made.
    for (QToolButton *button : {DBNavigator5->First, DBNavigator5->Prior, DBNavigator5->Next, DBNavigator5->Last})
        on(button, &QToolButton::clicked, &RecordPage::DBNavigator5Click);
    on(CheckStretch2, &QCheckBox::clicked, &RecordPage::CheckStretch2Click);
    on(CheckHiritsu2, &QCheckBox::clicked, &RecordPage::CheckHiritsu2Click);
    on(Button7, &QPushButton::clicked, &RecordPage::Button7Click);
    on(Button8, &QPushButton::clicked, &RecordPage::Button8Click);
    on(Button12, &QPushButton::clicked, &RecordPage::Button12Click);
    on(ButtonUpdate, &QPushButton::clicked, &RecordPage::ButtonUpdateClick);
    on(ButtonCancel, &QPushButton::clicked, &RecordPage::ButtonCancelClick);
    // OnOkClick runs only after the user confirms the delete message.
    MsgBitBtn3->OnOkClick = ui::guarded(report_, [this](QObject *) { DeleteRecord(); });
    followTypedEdits();
}

void RecordPage::BindUserFields()
{
    // The generic lambda takes either a DBEdit or the DBMemo; the caption and the bound field are
    // both the slot's item name.
    const auto bind = [this](QLabel *label, auto *control, int slot) {
        label->setText(photo_.ItemName(slot));
        control->setDataField(photo_.ItemName(slot));
    };
    bind(LabelNo2, DBEdit1, PhotoDatabase::kCategorySlot);
    bind(LabelNo3, DBEdit2, PhotoDatabase::kTitleSlot);
    bind(LabelNo4, DBEdit3, PhotoDatabase::kPathSlot);
    bind(LabelNo5, DBMemo1, PhotoDatabase::kDescriptionSlot);
}

void RecordPage::followSwitches(DatabasePages &pages)
{
    const ui::GuardedConnector on(this, report_);
    // Rebinding happens whenever the database pages bind new user fields.
    on(&pages, &DatabasePages::userFieldsBound, &RecordPage::BindUserFields);
    on(&pages, &DatabasePages::databaseOpened, &RecordPage::ShowOpenedRecord);
}

void RecordPage::ShowOpenedRecord()
{
    // The result of the lookup is ignored; ShowCurrentPicture shows whatever row TaGazou stands
    // on.
    lookup_.LocatePicture(currentSerial());
    ShowCurrentPicture();
}

void RecordPage::DBEditRenbanChange()
{
    // RecordPageReady is off while the search page walks the record table for the multi view, so
    // the page does not load a picture for each step.
    if (!photo_.RecordPageReady() || !hasCurrentRecord())
        return;
    if (photo_.IndexMode()) {
        const QString path = currentPicturePath();
        // The case-sensitive "http" prefix also covers "https" addresses; with no fetch set, such
        // a record shows nothing new.
        if (path.startsWith(QLatin1String("http"), Qt::CaseSensitive)) {
            if (fetch_)
                fetch_->FetchPictureUrl(path);
        } else {
            // A file that does not show ends the handler with its line, not a box per move.
            try {
                ImagePhoto->setSource(core::LoadPicture(path));
            } catch (const picture::PictureError &error) {
                log_.LogError(QStringLiteral("JPEG Error : %1 (%2)").arg(path, error.reason()));
                // Returning here skips the refit and the status clear, so the previous picture and
                // panel size stay.
                return;
            }
        }
        // Refits the panel to whatever ImagePhoto now holds.
        FitRecordPicture(CheckStretch2->isChecked(), CheckHiritsu2->isChecked());
        setStatus({});
        return;
    }
    if (!lookup_.LocatePicture(currentSerial())) {
        // An import-mode record with no picture row keeps the picture shown and says so in the
        // status bar.
        setStatus(QStringLiteral("CallGazou Error"));
        return;
    }
    ShowCurrentPicture();
    setStatus({});
}

// An empty database shows no record: there is no picture to look for, nor a word to say.
bool RecordPage::hasCurrentRecord()
{
    db::Table &records = dm_.TaPhoto;
    // In Browse state an empty table has no record, but a pending insert counts even on an empty
    // table; an inactive table never has one.
    return records.Active() && (records.State() != db::DatasetState::Browse || !records.IsEmpty());
}

void RecordPage::ShowCurrentPicture()
{
    // Opens the record table before its fields are read.
    dm_.TaPhoto.Open();
    if (photo_.IndexMode()) {
        // A path that does not load, a web address among them, keeps the picture shown.
        try {
            ImagePhoto->setSource(core::LoadPicture(currentPicturePath()));
        } catch (const std::exception &) {
        }
    } else if (dm_.TaPhoto.FieldByName(kPictureTypeField).AsString() == kJpegType) {
        // Bytes that do not decode keep the picture shown.
        try {
            ImagePhoto->setSource(storedPicture());
        } catch (const std::exception &) {
        }
    } else {
        // Sync brings DBImage up to TaGazou's current row before its bitmap is copied into the
        // panel.
        sources_.DtGazou.Sync();
        ImagePhoto->setPicture(DBImage->Picture());
    }
    FitRecordPicture(CheckStretch2->isChecked(), CheckHiritsu2->isChecked());
    // Showing a record leaves nothing typed, so the update button goes off.
    ButtonUpdate->setEnabled(false);
}

void RecordPage::FitRecordPicture(bool stretch, bool keepRatio)
{
    ImagePhoto->setStretch(stretch);
    // FitPictureFrame works out the frame from the picture's size within kLargestPanel; the panel
    // then changes size inside the fixed area.
    PanelPhoto->resize(viewers::FitPictureFrame(ImagePhoto->pictureSize(), kLargestPanel, stretch, keepRatio).frame);
}

// A navigator move marks the page ready, so serial changes show their pictures again.
void RecordPage::DBNavigator5Click() { photo_.setRecordPageReady(true); }

void RecordPage::CheckStretch2Click()
{
    ImagePhoto->setStretch(CheckStretch2->isChecked());
    FitRecordPicture(CheckStretch2->isChecked(), CheckHiritsu2->isChecked());
}

void RecordPage::CheckHiritsu2Click() { FitRecordPicture(CheckStretch2->isChecked(), CheckHiritsu2->isChecked()); }

RecordPage::PictureFitChoice RecordPage::PictureFit() const
{
    // The search page reads these two choices to fit its own panel.
    return {CheckStretch2->isChecked(), CheckHiritsu2->isChecked()};
}

void RecordPage::Button7Click()
{
    // databaseName_ is whatever setDatabaseName last gave; empty means the name box is empty.
    if (databaseName_.isEmpty()) {
        messages_.show(QStringLiteral("DB名称を指定してください"));
        return;
    }
    // With no browser callback set the click does nothing.
    if (ShowPictureBrowser)
        ShowPictureBrowser();
}

void RecordPage::Button8Click()
{
    if (ShowPictureInput)
        ShowPictureInput();
}

void RecordPage::Button12Click()
{
    const std::optional<QByteArray> bytes = exportBytes();
    // No value means the file could not be read and the error is already on the log, so no box is
    // shown.
    if (!bytes)
        return;
    if (bytes->isEmpty()) {
        messages_.show(QStringLiteral("画像がありません"));
        return;
    }
    // Example: a record whose path is "/pics/a.jpg" suggests "a.jpg" in exportDirectory_.
    const QString file = saveDialog_(exportDirectory_, exportFileName());
    if (file.isEmpty())
        return;
    // A failed write throws before the status is set; the guarded handler reports it.
    writeWhole(file, *bytes);
    setStatus(QStringLiteral("画像保存完了"));
}

// The record's own picture: an index-mode record's file as it is; in import mode its picture
// row's JPEG bytes as stored, or its bitmap encoded as JPEG, since the file is a ".jpg".
std::optional<QByteArray> RecordPage::exportBytes()
{
    if (photo_.IndexMode()) {
        const QString path = currentPicturePath();
        // No path field, or an empty path, counts as "no picture".
        if (path.isEmpty())
            return QByteArray();
        try {
            return core::ReadFileBytes(path);
        } catch (const std::system_error &error) {
            // The log line holds the path and the system error's message.
            log_.LogError(QStringLiteral("File Error : %1 (%2)").arg(path, QString::fromStdString(error.code().message())));
            return std::nullopt;
        }
    }
    // A record with no picture row exports nothing, and the click shows the "no picture" message.
    if (!lookup_.LocatePicture(currentSerial()))
        return QByteArray();
    if (dm_.TaPhoto.FieldByName(kPictureTypeField).AsString() == kJpegType)
        return dm_.TaGazouBlobField().AsBytes();
    sources_.DtGazou.Sync();
    // A null bitmap gives empty bytes instead of an encoding error.
    return DBImage->Picture().isNull() ? QByteArray() : encodeJpeg(DBImage->Picture());
}

void RecordPage::ButtonUpdateClick()
{
    // A value a control holds and its field refused is reported by the source and stays.
    if (!sources_.DtPhoto.UpdateRecord())
        return;
    try {
        // Post writes the pending record; a DatabaseError here is met with the key message.
        dm_.TaPhoto.Post();
    } catch (const db::DatabaseError &) {
        messages_.show(QStringLiteral("登録エラー ： キーを確認してください"));
        // Cancelling takes the table out of its edit state, so the controls show the stored values
        // again.
        sources_.DtPhoto.Cancel();
        return;
    }
    // Sync brings the controls up to the posted record, then the button goes off until the next
    // typed value.
    sources_.DtPhoto.Sync();
    ButtonUpdate->setEnabled(false);
    setStatus(QStringLiteral("更新完了"));
}

void RecordPage::ButtonCancelClick()
{
    // Both the record and the picture row drop their pending edits.
    sources_.DtPhoto.Cancel();
    sources_.DtGazou.Cancel();
}

// Handler of the confirmed delete button; the search page calls DeleteCurrentRecord directly.
void RecordPage::DeleteRecord() { DeleteCurrentRecord(); }

void RecordPage::DeleteCurrentRecord()
{
    // The serial is read first, because after Delete the cursor stands on another record.
    const int serial = currentSerial();
    try {
        // A failed record delete stops here, and the picture row is left alone.
        dm_.TaPhoto.Delete();
    } catch (const db::DatabaseError &) {
        messages_.show(QStringLiteral("削除失敗"));
        return;
    }
    // The page follows the cursor onto the next record before the status tells of the delete.
    sources_.DtPhoto.Sync();
    setStatus(QStringLiteral("削除完了"));
    // A record registered from the lists in index mode has no picture row.
    if (!lookup_.LocatePicture(serial))
        return;
    try {
        dm_.TaGazou.Delete();
    } catch (const db::DatabaseError &) {
        messages_.show(QStringLiteral("削除失敗 画像"));
        // The record is already gone at this point; only its picture row stays.
        return;
    }
    setStatus(QStringLiteral("削除完了 画像"));
}

void RecordPage::ViewCurrentRecord()
{
    viewWindows_.FSingleView = false;
    const auto text = [this](int field) {
        // A field index past the table's field count gives empty text instead of a field lookup.
        return field < dm_.TaPhoto.FieldCount() ? dm_.TaPhoto.Fields(field).AsString() : QString();
    };
    // The title is the fields at kFixedFieldCount and the next one, joined by a space.
    viewWindows_.ViewPanelPicture(*ImagePhoto, text(kFixedFieldCount) + QLatin1Char(' ') + text(kFixedFieldCount + 1));
}

void RecordPage::FollowRecordTable() { sources_.DtPhoto.Sync(); }

void RecordPage::ShowRecordPicture() { viewWindows_.ViewPanelPicture(*ImagePhoto, currentPicturePath()); }

const QImage &RecordPage::RecordPicture() const { return ImagePhoto->picture(); }

// Named by the file it was registered from, where the record keeps one.
picture::Picture RecordPage::storedPicture()
{
    const QString path = currentPicturePath();
    QByteArray bytes = dm_.TaGazouBlobField().AsBytes();
    // Without a path the bytes go to FromBlob as they are; with one they are read as JPEG under
    // that path.
    return path.isEmpty() ? picture::Picture::FromBlob(std::move(bytes))
                          : picture::Picture::FromBytes(std::move(bytes), picture::PictureFormat::Jpeg, path);
}

// Status panel 0 is shared with the search page; each message replaces the last.
void RecordPage::setStatus(const QString &text) { STB_.panel(0).setText(text); }

int RecordPage::currentSerial() { return dm_.TaPhoto.FieldByName(kSerialField).AsInteger(); }

QString RecordPage::currentPicturePath()
{
    const QString &field = photo_.ItemName(PhotoDatabase::kPathSlot);
    // An empty slot name gives an empty path without asking the table for a field named "".
    return field.isEmpty() ? QString() : dm_.TaPhoto.FieldByName(field).AsString();
}

// The record's own file name without its folders, else its serial.
QString RecordPage::exportFileName()
{
    const QString name = QFileInfo(currentPicturePath()).fileName();
    // Example: "/pics/2020/a.jpg" gives "a.jpg"; a record with no path and serial 12 gives
    // "12.jpg".
    return name.isEmpty() ? QString::number(currentSerial()) + QStringLiteral(".jpg") : name;
}

// The update button stands for what the user typed into the pending record, which it posts:
// a value typed turns it on; a pending record that picture input made leaves it off, and it
// goes off once nothing is pending.
void RecordPage::followTypedEdits()
{
    // The lambdas hold this reference; PhotoSources must outlive the page, as the constructor
    // requires.
    dataui::DataSource &records = sources_.DtPhoto;
    connect(&records, &dataui::DataSource::fieldEdited, this,
            [this, &records] { ButtonUpdate->setEnabled(records.editing()); });
    connect(&records, &dataui::DataSource::dataChanged, this, [this, &records] {
        if (!records.editing())
            ButtonUpdate->setEnabled(false);
    });
}

} // namespace database
