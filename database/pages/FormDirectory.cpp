/*
 * A picture-file browser window with a folder list, drive box, mask edit, filter box, file list
 * and preview. Choosing a folder, a drive or a mask ends in setDirectory or setMask, and each
 * calls Refresh, which re-reads directory_ with mask_ and refills both lists. Picking a file
 * decodes it into the preview, and a JPEG or bitmap also goes to the shared view window. 登録 hands
 * registration to callbacks set from outside and may then delete the file. The folder is written
 * under the window section of the ini file and read back at creation, with the home folder as
 * fallback.
 */
#include "database/pages/FormDirectory.h"

#include "core/CheckSetting.h"
#include "core/DirectoryReader.h"
#include "core/FirstWriteError.h"
#include "core/FolderControls.h"
#include "core/LocalFiles.h"
#include "core/Log.h"
#include "database/model/DataMod.h"
#include "database/model/PhotoDatabase.h"
#include "database/model/PictureFileName.h"
#include "database/model/PictureFolder.h"
#include "platform/picture/Picture.h"
#include "platform/picture/PictureError.h"
#include "platform/settings/IniFile.h"
#include "platform/ui/GuardedConnector.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Named.h"
#include "viewers/LmView.h"
#include "viewers/PictureControl.h"
#include "viewers/ViewWindows.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstring>
#include <optional>
#include <stdexcept>

namespace database {
namespace {

using ui::named;

const QString kPrefix = QStringLiteral("fmDirect");
// The ini key under which writeValues stores directory_ and FormCreate reads it back.
const QString kDirectory = QStringLiteral("fmDirect.Directory");
constexpr ui::WindowGeometry kDesignPlace{389, 20, 471, 341};
// The starting mask and FileEdit's starting text; it is the same mask as the first filter.
const QString kDesignMask = QStringLiteral("*.jpg;*.bmp;*.ico;*.wmf;*.emf");

// Caption and mask pairs for FilterComboBox1; each item's data is the mask handed to setMask.
constexpr core::FileFilter kFilters[] = {
    {"Image Files (*.jpg;*.bmp, *.ico, *.wmf, *.emf)", "*.jpg;*.bmp;*.ico;*.wmf;*.emf"},
    {"JPEG Files (*.jpg)", "*.jpg"},
    {"Bitmap Files (*.bmp)", "*.bmp"},
    {"Icons (*.ico)", "*.ico"},
    {"Metafiles (*.wmf, *.emf)", "*.wmf;*.emf"},
    {"All files (*.*)", "*.*"},
};

// Lines of the folder list: the folder's chain, then its subfolders one step further in.
constexpr int kIndentPerLevel = 2;

QAction *action(const QString &name, const QString &caption, QObject *parent)
{
    return named(new QAction(caption, parent), name);
}

// Icons and metafiles go through Qt's readers; a format Qt cannot read fails with its reason.
QImage readOther(const QString &path, const QByteArray &bytes, const QByteArray &format)
{
    // The reader works on the bytes already read, and the given format spares it from guessing.
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, format);
    QImage image = reader.read();
    if (image.isNull())
        throw std::runtime_error((path + QStringLiteral(" : ") + reader.errorString()).toStdString());
    return image;
}

QString folderError(const QString &folder, int error)
{
    // The errno value from the folder reading is turned into the system's text.
    return QStringLiteral("Directory Error : ") + folder + QStringLiteral(" (")
        + QString::fromLocal8Bit(std::strerror(error)) + QLatin1Char(')');
}

} // namespace

// report_ is the error box the handlers report through. FormCreate runs last because its
// setDirectory refreshes lists that buildControls has made.
TFormDirectory::TFormDirectory(TDM &dm, const PhotoDatabase &photo, ui::MessageService &messages, core::Log &log,
                               viewers::TFormView &FormView)
    : PlacedWindow(kPrefix, kDesignPlace, log)
    , dm_(dm)
    , photo_(photo)
    , messages_(messages)
    , report_(ui::errorBox(messages))
    , FormView_(FormView)
    , mask_(kDesignMask)
{
    setObjectName(QStringLiteral("FormDirectory"));
    setWindowTitle(QStringLiteral("画像ファイル表示"));
    buildControls();
    buildMenu();
    connectHandlers();
    FormCreate();
}

void TFormDirectory::buildControls()
{
    auto *central = new QWidget(this);
    setCentralWidget(central);
    DriveComboBox1 = named(new QComboBox(central), QStringLiteral("DriveComboBox1"));
    // Each drive item's data is a path, which is handed to setDirectory when the drive is
    // activated.
    core::FillDriveList(*DriveComboBox1);
    Label1 = named(new QLabel(QStringLiteral("＜対象ディレクトリ＞"), central), QStringLiteral("Label1"));
    DirectoryListBox1 = named(new QListWidget(central), QStringLiteral("DirectoryListBox1"));
    Label2 = named(new QLabel(QStringLiteral("＜対象ファイル＞"), central), QStringLiteral("Label2"));
    FileEdit = named(new QLineEdit(kDesignMask, central), QStringLiteral("FileEdit"));
    // Enter in FileEdit is taken by eventFilter.
    FileEdit->installEventFilter(this);
    FileListBox1 = named(new QListWidget(central), QStringLiteral("FileListBox1"));
    FilterComboBox1 = named(new QComboBox(central), QStringLiteral("FilterComboBox1"));
    core::FillFilterList(*FilterComboBox1, kFilters);
    Label3 = named(new QLabel(QStringLiteral("＜画像＞"), central), QStringLiteral("Label3"));
    Image1 = named(new viewers::PictureControl(central), QStringLiteral("Image1"));
    // Preview decodes are made at the control's size, so this fixed size sets how large they are.
    Image1->setFixedSize(kPreviewSize);
    Image1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Image1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Matches CheckStretch, which starts ticked.
    Image1->setStretch(true);
    CheckStretch = named(new QCheckBox(QStringLiteral("伸縮"), central), QStringLiteral("CheckStretch"));
    CheckStretch->setChecked(true);
    GroupBox4 = named(new QGroupBox(QStringLiteral("フルサイズ表示"), central), QStringLiteral("GroupBox4"));
    BitBtn1 = named(new QPushButton(QStringLiteral("単独(&T)"), GroupBox4), QStringLiteral("BitBtn1"));
    BitBtn2 = named(new QPushButton(QStringLiteral("複数(&F)"), GroupBox4), QStringLiteral("BitBtn2"));
    auto *fullSize = new QHBoxLayout(GroupBox4);
    fullSize->addWidget(BitBtn1);
    fullSize->addWidget(BitBtn2);
    Button1 = named(new QPushButton(QStringLiteral("登録(&N)"), central), QStringLiteral("Button1"));

    auto *pictureColumn = new QVBoxLayout;
    pictureColumn->addWidget(Label3);
    pictureColumn->addWidget(Image1);
    pictureColumn->addWidget(CheckStretch);
    pictureColumn->addWidget(GroupBox4);
    pictureColumn->addWidget(Button1);
    pictureColumn->addStretch(1);
    auto *layout = new QGridLayout(central);
    layout->addWidget(Label1, 0, 0);
    layout->addWidget(Label2, 0, 1);
    layout->addWidget(DirectoryListBox1, 1, 0, 2, 1);
    layout->addWidget(FileEdit, 1, 1);
    layout->addWidget(FileListBox1, 2, 1);
    layout->addWidget(DriveComboBox1, 3, 0);
    layout->addWidget(FilterComboBox1, 3, 1);
    layout->addLayout(pictureColumn, 0, 2, 4, 1);
    layout->setRowStretch(2, 1);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
}

void TFormDirectory::buildMenu()
{
    Close1 = action(QStringLiteral("Close1"), QStringLiteral("閉じる(&C)"), this);
    Delete2 = action(QStringLiteral("Delete2"), QStringLiteral("削除(&D)"), this);
    R1 = action(QStringLiteral("R1"), QStringLiteral("リフレッシュ(&R)"), this);
    MenuFileDelete = action(QStringLiteral("MenuFileDelete"), QStringLiteral("登録後、ファイルを削除"), this);
    MenuFileDelete->setCheckable(true);
    menuBar()->addAction(Close1);
    menuBar()->addMenu(QStringLiteral("ファイル(&F)"))->addAction(Delete2);
    menuBar()->addAction(R1);
    menuBar()->addMenu(QStringLiteral("設定(&S)"))->addAction(MenuFileDelete);

    N1 = action(QStringLiteral("N1"), QStringLiteral("リフレッシュ"), DirectoryListBox1);
    DirectoryListBox1->addAction(N1);
    // With ActionsContextMenu, a right click shows the widget's own actions: リフレッシュ here and 削除 on
    // the file list.
    DirectoryListBox1->setContextMenuPolicy(Qt::ActionsContextMenu);
    Delete1 = action(QStringLiteral("Delete1"), QStringLiteral("削除"), FileListBox1);
    FileListBox1->addAction(Delete1);
    FileListBox1->setContextMenuPolicy(Qt::ActionsContextMenu);
}

void TFormDirectory::connectHandlers()
{
    const ui::GuardedConnector on(this, report_);
    // Refresh and selectRow block the list's signals, so only the user's own moves reach
    // FileListClick.
    on(FileListBox1, &QListWidget::currentRowChanged, &TFormDirectory::FileListClick);
    on(CheckStretch, &QCheckBox::clicked, &TFormDirectory::CheckStretchClick);
    on(Button1, &QPushButton::clicked, &TFormDirectory::Button1Click);
    on(Close1, &QAction::triggered, &TFormDirectory::close);
    on(Delete2, &QAction::triggered, &TFormDirectory::DeleteCurrentFile);
    on(Delete1, &QAction::triggered, &TFormDirectory::DeleteCurrentFile);
    on(R1, &QAction::triggered, &TFormDirectory::Refresh);
    on(N1, &QAction::triggered, &TFormDirectory::Refresh);
    on(DirectoryListBox1, &QListWidget::itemActivated, [this](QListWidgetItem *item) {
        folderActivated(DirectoryListBox1->row(item));
    });
    on(DriveComboBox1, &QComboBox::activated, [this](int item) {
        setDirectory(DriveComboBox1->itemData(item).toString());
    });
    on(FilterComboBox1, &QComboBox::activated, [this](int item) {
        setMask(FilterComboBox1->itemData(item).toString());
    });
}

void TFormDirectory::FormCreate()
{
    const settings::IniFile ini;
    // A stored folder that cannot be read falls back to the home folder.
    if (!setDirectory(ini.ReadString(core::kWindowSection, kDirectory, QString())))
        setDirectory(QDir::homePath());
}

void TFormDirectory::writeValues(settings::IniFile &ini, core::FirstWriteError &failure)
{
    // The write's result goes to failure.keep.
    failure.keep(ini.WriteString(core::kWindowSection, kDirectory, directory_));
}

// An unreadable folder changes nothing and returns false. A readable one is made absolute and
// cleaned (for example "/a/b/.." becomes "/a") before the drive box and lists follow it.
bool TFormDirectory::setDirectory(const QString &folder)
{
    if (!core::IsReadableFolder(folder))
        return false;
    directory_ = QDir::cleanPath(QDir(folder).absolutePath());
    core::ShowDriveHolding(*DriveComboBox1, directory_);
    Refresh();
    return true;
}

void TFormDirectory::setMask(const QString &mask)
{
    // The mask text is shown in FileEdit as typed, and the lists are re-read with it.
    mask_ = FileMask(mask);
    FileEdit->setText(mask);
    Refresh();
}

void TFormDirectory::Refresh()
{
    const FolderListing listing = ReadPictureFolder(directory_, mask_);
    // A reading error is logged, but the lists are still filled from whatever the listing holds.
    if (listing.error != 0)
        log_.LogError(folderError(directory_, listing.error));
    fillFolderList(listing.folders);
    const QSignalBlocker quiet(FileListBox1);
    FileListBox1->clear();
    FileListBox1->addItems(listing.files);
    // With signals blocked, clearing and refilling does not show a preview, and the list is left
    // with no current file.
    FileListBox1->setCurrentRow(-1);
}

void TFormDirectory::fillFolderList(const QStringList &subfolders)
{
    DirectoryListBox1->clear();
    // Each item stores its full folder path in Qt::UserRole, and folderActivated goes there. Only
    // the chain's first entry shows its full text; later ones show their last part. With a chain
    // of three folders, the chain lines are indented 0, 2 and 4 spaces and each subfolder 6.
    const QStringList chain = FolderChain(directory_);
    const auto add = [this](const QString &caption, const QString &folder, int level) {
        auto *item = new QListWidgetItem(QString(level * kIndentPerLevel, u' ') + caption, DirectoryListBox1);
        item->setData(Qt::UserRole, folder);
    };
    for (int level = 0; level < chain.size(); ++level)
        add(level == 0 ? chain[level] : StripFolders(chain[level]), chain[level], level);
    // The current row is the chain's last line, which is directory_ itself.
    DirectoryListBox1->setCurrentRow(int(chain.size()) - 1);
    for (const QString &name : subfolders)
        add(name, PathInFolder(directory_, name), int(chain.size()));
}

void TFormDirectory::folderActivated(int row)
{
    // Row -1 (no item) is ignored.
    if (row >= 0)
        setDirectory(DirectoryListBox1->item(row)->data(Qt::UserRole).toString());
}

QString TFormDirectory::SelectedFile() const
{
    const QListWidgetItem *item = FileListBox1->currentItem();
    // Empty when there is no current item or the row is -1; callers treat empty as "no file".
    return item && FileListBox1->currentRow() >= 0 ? PathInFolder(directory_, item->text()) : QString();
}

bool TFormDirectory::selectFile(const QString &name)
{
    const QList<QListWidgetItem *> found = FileListBox1->findItems(name, Qt::MatchExactly);
    if (found.isEmpty())
        return false;
    // Setting the current item emits currentRowChanged, so a found file is also previewed.
    FileListBox1->setCurrentItem(found.constFirst());
    return true;
}

void TFormDirectory::FileListClick()
{
    const QString path = SelectedFile();
    // Decoding errors are not caught here; they go to the guarded connector's report.
    if (!path.isEmpty())
        ShowPicture(path, *Image1);
}

// Enter applies the edit's text as the file list's name edit does: a folder, a mask, or a file.
bool TFormDirectory::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FileEdit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Running through ui::guard reports KeyPress's errors. Returning true keeps Enter from
            // the edit's default handling.
            ui::guard(report_, [this] { KeyPress(); });
            return true;
        }
    }
    return PlacedWindow::eventFilter(watched, event);
}

void TFormDirectory::KeyPress()
{
    // The folder is applied first, so the mask and the file name then apply inside that folder.
    // Each part is applied only when it differs from the current one.
    const NameEditTarget target = ResolveNameEdit(FileEdit->text(), directory_, mask_.text());
    if (target.folder != directory_)
        setDirectory(target.folder);
    if (target.mask != mask_.text())
        setMask(target.mask);
    // Without a file name, the edit goes back to showing the mask.
    if (!target.file.isEmpty())
        selectFile(target.file);
    else
        FileEdit->setText(mask_.text());
}

void TFormDirectory::CheckStretchClick()
{
    Image1->setStretch(CheckStretch->isChecked());
    // Each way shows a decode of its own: the picture reduced, or its top left at full scale.
    if (!shownFile_.isEmpty()) {
        // This is a redraw only, so a decoding error is dropped rather than reported.
        try {
            ShowPicture(shownFile_, *Image1);
        } catch (const std::exception &) {
        }
    }
}

void TFormDirectory::ShowPicture(const QString &path, viewers::PictureControl &control)
{
    const QString ext = UpperExtension(path);
    const bool jpeg = ext == u".JPG";
    const bool bitmap = ext == u".BMP";
    const bool icon = ext == u".ICO";
    const bool metafile = ext == u".WMF" || ext == u".EMF";
    // Any other extension returns quietly and leaves the preview as it was.
    if (!jpeg && !bitmap && !icon && !metafile)
        return;
    const QByteArray bytes = core::ReadFileBytes(path);
    QImage shown;
    QSize size;
    if (jpeg || bitmap) {
        const picture::Picture picture =
            picture::Picture::FromBlob(bytes, jpeg ? picture::PictureFormat::Jpeg : picture::PictureFormat::Bmp);
        // size is the picture's full size, while shown is decoded to the preview control's size.
        size = picture.Size();
        shown = CheckStretch->isChecked() ? picture.DecodeScaled(control.size()) : picture.DecodeTopLeft(control.size());
        if (shown.isNull())
            throw std::runtime_error((QStringLiteral("JPEG Error : ") + path).toStdString());
        // An open view window shows the picture at once, sized to it; a hidden one keeps
        // the preview's decode until it is filled to be shown. One too large to decode whole
        // leaves the open window as it was, with a line on the error log.
        std::optional<QImage> forView = shown;
        // A full decode is made only for a visible view window, and only when the preview's decode
        // is not already full-sized.
        if (FormView_.isVisible() && shown.size() != size) {
            try {
                forView = picture.Decode();
            } catch (const picture::PictureError &error) {
                log_.LogError(QStringLiteral("JPEG Error : %1 (%2)").arg(path, error.reason()));
                forView.reset();
            }
        }
        if (forView && FormView_.isVisible())
            viewers::ViewWindows::FillViewWindow(FormView_, *forView, StripFolders(path));
        else if (forView)
            FormView_.setPicture(*forView);
    } else {
        // An icon is read as "ico"; a metafile's format is its extension lowercased without the
        // dot, so ".WMF" gives "wmf".
        shown = readOther(path, bytes, icon ? QByteArrayLiteral("ico") : ext.mid(1).toLatin1().toLower());
    }
    control.setPicture(shown);
    shownFile_ = path;
    QString caption = StripFolders(path);
    // A JPEG or bitmap caption gets its full size, for example "a.jpg (640 x 480)", and the view
    // window takes the same title. An icon becomes this window's icon. A metafile is also put into
    // the view window's Image1.
    if (jpeg || bitmap) {
        caption += QStringLiteral(" (%1 x %2)").arg(size.width()).arg(size.height());
        FormView_.setWindowTitle(caption);
    } else if (icon) {
        setWindowIcon(QIcon(QPixmap::fromImage(shown)));
    } else {
        FormView_.Image1->setPicture(shown);
    }
    setWindowTitle(caption);
}

void TFormDirectory::Button1Click()
{
    // No registration happens until a database is chosen.
    if (!photo_.DatabaseChosen()) {
        messages_.show(QStringLiteral("DB名称を指定してください"));
        return;
    }
    // Either callback may be unset; an unset one is skipped.
    if (AddPictureFromBrowser)
        AddPictureFromBrowser();
    if (ShowRecordPage)
        ShowRecordPage();
    // The file goes only once its record is stored; in index mode it is the record's picture.
    if (MenuFileDelete->isChecked() && !photo_.IndexMode()) {
        // The record is posted before the file is removed, so the file goes only once the record
        // has been stored.
        dm_.TaPhoto.Post();
        DeleteCurrentFile();
    }
}

void TFormDirectory::DeleteCurrentFile()
{
    // The top visible row and the current row are taken before Refresh rebuilds the list.
    const QListWidgetItem *firstShown = FileListBox1->itemAt(0, 0);
    const int top = firstShown ? FileListBox1->row(firstShown) : 0;
    const int row = FileListBox1->currentRow();
    const QString path = SelectedFile();
    // A failed removal skips the refresh, so the list still shows the file.
    if (!path.isEmpty() && core::RemoveFile(path) != core::Removal::Failed)
        Refresh();
    // Scrolls so the list keeps its position after the deleted file goes.
    if (QListWidgetItem *item = FileListBox1->item(top + 1))
        FileListBox1->scrollToItem(item, QAbstractItemView::PositionAtTop);
    // The same row index now holds the next file: deleting row 3 of 10 leaves the old row 4 at row
    // 3 and previews it.
    selectRow(row);
}

void TFormDirectory::selectRow(int row)
{
    // An index past the end is ignored, as after the last file is deleted, when row equals
    // count().
    if (row < 0 || row >= FileListBox1->count())
        return;
    {
        // Signals are blocked so the preview is drawn once below, not also by FileListClick.
        const QSignalBlocker quiet(FileListBox1);
        FileListBox1->setCurrentRow(row);
    }
    // A file that cannot be decoded still stays selected; its error is dropped.
    try {
        ShowPicture(SelectedFile(), *Image1);
    } catch (const std::exception &) {
    }
}

} // namespace database
