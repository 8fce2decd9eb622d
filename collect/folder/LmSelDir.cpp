/*
 * Builds the folder chooser's controls, wires them, and keeps one current folder, directory_,
 * which the tree, the path box, the drive list and the file list all follow through setDirectory.
 * The two file-system models are created in showEvent and destroyed in hideEvent, so code that
 * touches them first checks that they exist. The window place and folder are read from the ini
 * file at construction and written back from done. The file list's name filter comes from
 * FilterComboBox1's item data, split on ';'.
 */
#include "collect/folder/LmSelDir.h"

#include "core/CheckSetting.h"
#include "core/DirectoryReader.h"
#include "core/FirstWriteError.h"
#include "core/FolderControls.h"
#include "core/Log.h"
#include "core/StoredGeometry.h"
#include "platform/settings/IniFile.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Named.h"
#include "platform/ui/WindowGeometry.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTreeView>

#include <utility>

namespace collect {
namespace {

using ui::named;

// Ini keys under the window section: kPrefix for the window place, kDirectory for the last folder.
const QString kPrefix = QStringLiteral("fmSelectDir");
const QString kDirectory = QStringLiteral("fmSelectDir.Directory");
// Place and size used when none is stored.
constexpr ui::WindowGeometry kDesignGeometry{105, 85, 328, 349};
const QString kDesignMask = QStringLiteral("*.jpg;*.gif;*.bmp");

// Each entry pairs the text shown with the mask kept as item data; FileMask reads the mask.
constexpr core::FileFilter kFilters[] = {
    {"Image Files (*.jpg;*.gif;*.bmp)", "*.jpg;*.gif;*.bmp"},
    {"JPEG Files (*.jpg)", "*.jpg"},
    {"Gif Files (*.gif)", "*.gif"},
    {"Bitmap Files (*.bmp)", "*.bmp"},
    {"All Files (*.*)", "*.*"},
};

// Gives view a model, dropping the selection of the one before, which the view leaves behind.
void setViewModel(QAbstractItemView &view, QAbstractItemModel *model)
{
    QItemSelectionModel *previous = view.selectionModel();
    view.setModel(model);
    // QAbstractItemView::setModel does not delete the old selection model, so without this each
    // attach would leave one behind.
    delete previous;
}

} // namespace

TFormSelectDir::TFormSelectDir(core::Log &log, QWidget *parent)
    : QDialog(parent)
    , log_(log)
{
    setObjectName(QStringLiteral("FormSelectDir"));
    setWindowTitle(QStringLiteral("ディレクトリ選択"));
    setModal(true);
    buildControls();
    connectHandlers();
    FormCreate();
}

void TFormSelectDir::buildControls()
{
    Label1 = named(new QLabel(QStringLiteral("＜対象ディレクトリ＞"), this), QStringLiteral("Label1"));
    Label2 = named(new QLabel(QStringLiteral("＜ファイル＞"), this), QStringLiteral("Label2"));

    EditDirectory = named(new QLineEdit(this), QStringLiteral("EditDirectory"));
    DirectoryListBox1 = named(new QTreeView(this), QStringLiteral("DirectoryListBox1"));
    DirectoryListBox1->setHeaderHidden(true);
    // Names show whole: the column is as wide as its longest name and the tree scrolls sideways.
    DirectoryListBox1->setTextElideMode(Qt::ElideNone);
    DirectoryListBox1->header()->setStretchLastSection(false);
    DirectoryListBox1->header()->setSectionResizeMode(QHeaderView::ResizeToContents);

    DriveComboBox1 = named(new QComboBox(this), QStringLiteral("DriveComboBox1"));
    core::FillDriveList(*DriveComboBox1);

    FileEdit = named(new QLineEdit(kDesignMask, this), QStringLiteral("FileEdit"));
    FileListBox1 = named(new QListView(this), QStringLiteral("FileListBox1"));
    FilterComboBox1 = named(new QComboBox(this), QStringLiteral("FilterComboBox1"));
    core::FillFilterList(*FilterComboBox1, kFilters);
    // files_ does not exist yet, so this only puts the filter combo's mask into FileEdit; the
    // model gets the mask in attachModels.
    applyMask();

    Button2 = named(new QPushButton(QStringLiteral("閉じる(&C)"), this), QStringLiteral("Button2"));
    // Because Button2 is the default button, Enter accepts the dialog. In EditDirectory,
    // eventFilter takes Enter first.
    Button2->setDefault(true);
    Button1 = named(new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this), QStringLiteral("Button1"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button2);
    buttons->addWidget(Button1);
    auto *layout = new QGridLayout(this);
    layout->addWidget(EditDirectory, 0, 0, 1, 2);
    layout->addWidget(Label1, 1, 0);
    layout->addWidget(Label2, 1, 1);
    layout->addWidget(DirectoryListBox1, 2, 0, 2, 1);
    layout->addWidget(FileEdit, 2, 1);
    layout->addWidget(FileListBox1, 3, 1);
    layout->addWidget(DriveComboBox1, 4, 0);
    layout->addWidget(FilterComboBox1, 4, 1);
    layout->addLayout(buttons, 5, 0, 1, 2);
    // Only row 3 grows, shared by the lower part of the tree and the file list. The tree column
    // takes three fifths of any extra width.
    layout->setRowStretch(3, 1);
    layout->setColumnStretch(0, 3);
    layout->setColumnStretch(1, 2);
}

void TFormSelectDir::connectHandlers()
{
    // The drive item's data is a folder path. An unreadable one leaves the dialog where it is,
    // because setDirectory refuses it.
    connect(DriveComboBox1, &QComboBox::activated, this,
            [this](int item) { setDirectory(DriveComboBox1->itemData(item).toString()); });
    connect(FilterComboBox1, &QComboBox::activated, this, [this] { applyMask(); });
    EditDirectory->installEventFilter(this);
    connect(FileListBox1, &QListView::clicked, this,
            [this](const QModelIndex &file) { FileEdit->setText(files_->fileName(file)); });
    connect(Button2, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
}

bool TFormSelectDir::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == EditDirectory && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Returning true swallows the key, so the default button never sees it and the dialog
        // stays open.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            EditDirectoryReturn();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFormSelectDir::showEvent(QShowEvent *event)
{
    // The models are made before the base shows the dialog, so the views are filled when it
    // appears. Hiding detaches only after the base has hidden it.
    attachModels();
    QDialog::showEvent(event);
}

void TFormSelectDir::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    detachModels();
}

void TFormSelectDir::attachModels()
{
    // Keeps a second showEvent without a hide in between from making a second pair of models.
    if (folders_)
        return;
    folders_ = new QFileSystemModel(this);
    // Lists folders only, across the whole file system from the root; columns beyond the name are
    // hidden below.
    folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    folders_->setReadOnly(true);
    folders_->setRootPath(QDir::rootPath());
    setViewModel(*DirectoryListBox1, folders_);
    for (int column = 1; column < folders_->columnCount(); ++column)
        DirectoryListBox1->hideColumn(column);
    connect(DirectoryListBox1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                const QString folder = folders_->filePath(current);
                // setDirectory moves the tree's current index itself, which fires this handler
                // again; the comparison with directory_ stops the loop. An empty path, from an
                // invalid index, is ignored.
                if (!folder.isEmpty() && folder != directory_)
                    setDirectory(folder);
            });

    files_ = new QFileSystemModel(this);
    files_->setFilter(QDir::Files | QDir::NoDotAndDotDot);
    files_->setReadOnly(true);
    // Files that fail the mask are hidden rather than shown greyed.
    files_->setNameFilterDisables(false);
    setViewModel(*FileListBox1, files_);
    // The mask and folder chosen while the dialog was hidden are applied to the new models here.
    filterFiles();
    showDirectory();
}

// The models take their watches and their reading threads with them.
void TFormSelectDir::detachModels()
{
    // The views are cleared before the models are deleted, so they never hold a deleted model.
    // setViewModel also deletes their selection models, and with them the currentChanged
    // connection.
    setViewModel(*DirectoryListBox1, nullptr);
    setViewModel(*FileListBox1, nullptr);
    delete std::exchange(folders_, nullptr);
    delete std::exchange(files_, nullptr);
}

void TFormSelectDir::FormCreate()
{
    const settings::IniFile ini;
    const QString &section = core::kWindowSection;
    core::ReadGeometry(ini, kPrefix, kDesignGeometry).restore(*this);
    // During construction no models exist, so setDirectory only fills the path box and the drive
    // list. An empty, missing or unreadable saved folder falls back to the process's current
    // folder.
    if (!setDirectory(ini.ReadString(section, kDirectory, QString())))
        setDirectory(QDir::currentPath());
}

void TFormSelectDir::FormClose()
{
    settings::IniFile ini;
    const QString &section = core::kWindowSection;
    // FirstWriteError keeps the first failing write's reason. The folder is still written after a
    // failed geometry write.
    core::FirstWriteError failure(ini);
    failure.keep(core::WriteGeometry(ini, kPrefix, ui::WindowGeometry::of(*this)));
    // directory_ is saved on Cancel too.
    failure.keep(ini.WriteString(section, kDirectory, directory_));
    // The dialog closes all the same; one line says why its values were not kept.
    if (!failure.reason().isEmpty())
        log_.LogError(failure.reason());
}

void TFormSelectDir::done(int result)
{
    // accept and reject both reach done, so the settings are written whichever button closes the
    // dialog.
    FormClose();
    QDialog::done(result);
}

int TFormSelectDir::ShowModal() { return exec() == QDialog::Accepted ? ui::mrOk : ui::mrCancel; }

std::optional<QString> TFormSelectDir::ChooseFolder()
{
    if (ShowModal() != ui::mrOk)
        return std::nullopt;
    return directory_;
}

bool TFormSelectDir::setDirectory(const QString &folder)
{
    if (!core::IsReadableFolder(folder))
        return false;
    // Stored absolute and cleaned, with forward slashes: "C:/pics/../img/" becomes "C:/img". Only
    // the box shows native separators.
    directory_ = QDir::cleanPath(QDir(folder).absolutePath());
    EditDirectory->setText(QDir::toNativeSeparators(directory_));
    showDirectory();
    core::ShowDriveHolding(*DriveComboBox1, directory_);
    return true;
}

void TFormSelectDir::EditDirectoryReturn()
{
    // A path that leads nowhere stays in the box, selected, to be corrected.
    if (!setDirectory(QDir::fromNativeSeparators(EditDirectory->text().trimmed())))
        EditDirectory->selectAll();
}

// Read from the combo's item data, not from FileEdit, so typing in FileEdit does not change the
// filter.
QString TFormSelectDir::FileMask() const { return FilterComboBox1->currentData().toString(); }

void TFormSelectDir::showDirectory()
{
    if (!folders_)
        return;
    // An index the tree cannot resolve leaves the tree unchanged, but the file list is still
    // re-rooted.
    const QModelIndex folder = folders_->index(directory_);
    if (folder.isValid()) {
        DirectoryListBox1->setCurrentIndex(folder);
        DirectoryListBox1->expand(folder);
        DirectoryListBox1->scrollTo(folder);
    }
    // setRootPath returns the folder's index, which becomes the list's root so that only that
    // folder's files show.
    FileListBox1->setRootIndex(files_->setRootPath(directory_));
}

void TFormSelectDir::applyMask()
{
    filterFiles();
    FileEdit->setText(FileMask());
}

void TFormSelectDir::filterFiles()
{
    if (files_)
        files_->setNameFilters(FileMask().split(u';', Qt::SkipEmptyParts));
}

} // namespace collect
