#pragma once
// The folder chooser "ディレクトリ選択": a modal dialog in which the user picks one folder in a
// folder tree, with the folder's picture files beside it. Its current folder is the result; it
// is kept from one showing to the next whatever the answer, and saved with the window's place
// when it closes. The process's own current folder is never changed: no file of the program is
// named relative to it. The folder tree and the file list read and watch the disk only while
// the dialog shows, so the hidden dialog costs nothing however busy its folder is.

#include <QDialog>
#include <QString>
#include <optional>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QTreeView;

namespace core {
class Log;
}

namespace collect {

class TFormSelectDir final : public QDialog {
public:
    // FormCreate: restores the window's place, then the saved folder (an empty, missing or
    // unreadable one is ignored and the process's current folder shown). A place or folder
    // that cannot be stored at the close is reported on `log`.
    explicit TFormSelectDir(core::Log &log, QWidget *parent = nullptr);

    // Shows the dialog modally; mrOk (1) or mrCancel (2).
    int ShowModal();
    // ShowModal, and on OK the folder chosen.
    std::optional<QString> ChooseFolder();

    // DirectoryListBox1's current folder.
    const QString &Directory() const { return directory_; }
    // Moves the folder list to `folder`; false (and nothing moved) when it is no readable folder.
    bool setDirectory(const QString &folder);
    // The mask of the file list, as FilterComboBox1 sets it.
    QString FileMask() const;

    QLabel *Label1;
    // The current folder's path; a path typed or pasted here and confirmed with Enter is
    // moved to when it is a readable folder.
    QLineEdit *EditDirectory;
    QTreeView *DirectoryListBox1;
    QComboBox *DriveComboBox1;
    QLabel *Label2;
    QLineEdit *FileEdit;
    QListView *FileListBox1;
    QComboBox *FilterComboBox1;
    QPushButton *Button2;
    QPushButton *Button1;

    void done(int result) override;

protected:
    // Enter in EditDirectory moves to its path and leaves the dialog open.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void buildControls();
    void connectHandlers();
    void attachModels();
    void detachModels();
    void FormCreate();
    void FormClose();
    void showDirectory();
    void applyMask();
    void EditDirectoryReturn();
    void filterFiles();

    // Both exist only while the dialog shows.
    core::Log &log_;
    QFileSystemModel *folders_ = nullptr;
    QFileSystemModel *files_ = nullptr;
    QString directory_;
};

} // namespace collect
