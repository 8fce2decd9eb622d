#pragma once
// The picture browser "画像ファイル表示": a folder of picture files looked through with a
// stretched preview; the selected file can be deleted or become a new record of the open
// database. The folder is the browser's own state (the process's current folder is never
// changed) and every file is named by its full path. Made once at start-up, hidden; the record
// page's "追加(&N)" shows it.

#include "database/model/FileMask.h"
#include "database/pages/PlacedWindow.h"
#include "platform/ui/Guard.h"

#include <QString>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace ui {
class MessageService;
}
namespace viewers {
class PictureControl;
class TFormView;
}

namespace database {

class PhotoDatabase;
class TDM;

class TFormDirectory final : public PlacedWindow {
public:
    static constexpr QSize kPreviewSize{133, 124};

    // FormCreate: restores the window's place and its folder (an empty or missing one leaves
    // the home folder). Everything given must outlive the window.
    TFormDirectory(TDM &dm, const PhotoDatabase &photo, ui::MessageService &messages, core::Log &log,
                   viewers::TFormView &FormView);

    // The main window's share of "登録(&N)": the selected file becomes a new pending record,
    // then the record page is shown. A failure of the first ends the handler.
    std::function<void()> AddPictureFromBrowser;
    std::function<void()> ShowRecordPage;

    const QString &Directory() const { return directory_; }
    // Moves the folder list to `folder`; false (and nothing moved) when it is no folder that
    // can be entered.
    bool setDirectory(const QString &folder);
    // The file list's mask, as the filter list or the name edit set it.
    const FileMask &Mask() const { return mask_; }
    void setMask(const QString &mask);
    // The selected file's full path; empty when none is selected.
    QString SelectedFile() const;
    // Selects a listed file by name, as a click does; false when it is not listed.
    bool selectFile(const QString &name);
    // Re-reads the folder: the folder list and the file list under the mask. A folder that
    // cannot be read empties both lists and puts a line on the error log.
    void Refresh();

    void FileListClick();
    void KeyPress();
    void CheckStretchClick();
    void Button1Click();
    void DeleteCurrentFile();
    // The file's picture into `control` (the preview): a JPEG at the scale that covers the
    // control's size while stretched. Throws when the file does not load; `control` then
    // keeps its picture.
    void ShowPicture(const QString &path, viewers::PictureControl &control);

    QComboBox *DriveComboBox1;
    QLabel *Label1;
    QListWidget *DirectoryListBox1;
    QLabel *Label2;
    QLineEdit *FileEdit;
    QListWidget *FileListBox1;
    QComboBox *FilterComboBox1;
    QLabel *Label3;
    viewers::PictureControl *Image1;
    QCheckBox *CheckStretch;
    QGroupBox *GroupBox4;
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;
    QPushButton *Button1;
    QAction *Close1;
    QAction *Delete2;
    QAction *R1;
    QAction *MenuFileDelete;
    QAction *N1;
    QAction *Delete1;

protected:
    void writeValues(settings::IniFile &ini, core::FirstWriteError &failure) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void buildMenu();
    void connectHandlers();
    void FormCreate();
    void fillFolderList(const QStringList &subfolders);
    void selectRow(int row);
    // The folder list's lines hold their folders.
    void folderActivated(int row);

    TDM &dm_;
    const PhotoDatabase &photo_;
    ui::MessageService &messages_;
    ui::ErrorReport report_;
    viewers::TFormView &FormView_;
    QString directory_;
    FileMask mask_;
    // The file the preview shows, decoded again at full scale when stretching is turned off.
    QString shownFile_;
};

} // namespace database
