#pragma once
// The page "ファイルリスト" of the main window: the file list _List.db in the grid DBGridList,
// the preview of the current entry's picture with its size, marking one entry or all, deleting
// the marked entries with their files, the list's order and emptying, and the current picture
// in a view window.

#include "collect/folder/MarkedFiles.h"
#include "platform/ui/Guard.h"

#include <QString>
#include <QWidget>

class QAction;
class QCheckBox;
class QMenu;
class QPushButton;

namespace core {
class MainFrame;
}
namespace dataui {
class DataSource;
class DBGrid;
class NavigatorBar;
}
namespace kit {
class TMsgBitBtn;
}
namespace ui {
class MessageService;
class RadioGroup;
}
namespace viewers {
class ViewWindows;
}

namespace collect {

class FilePreview;

class FileListPage final : public QWidget {
public:
    // Fills `page` (the frame's file-list page) and puts TaList in the order the choices show.
    // DtList is the source on TDM3's TaList; it and everything else given must outlive the page.
    FileListPage(core::MainFrame &frame, TDM3 &dm3, dataui::DataSource &DtList,
                 ui::MessageService &messages, viewers::ViewWindows &viewWindows, QWidget &page);

    // A click on a cell of the grid, in the column of `field`.
    void DBGridListCellClick(const QString &field);
    // The current entry's path on the status bar and its picture in the preview.
    void ShowListFile();
    // A picture that cannot be shown leaves no picture and an error line.
    void LoadPreview(const QString &path);
    void FitPreview(bool stretch, bool keepRatio);
    void CheckStretchClick();
    void CheckHiritsuClick();
    void Button2Click();
    // True when an entry was deleted.
    bool DeleteMarkedFiles();
    void MsgBitBtn1OkClick();
    void Delete1Click();
    // The preview's picture in a view window, named after the current entry.
    void ShowListPicture();
    // Shows a picture file that is not a row of the list in the preview and a view window.
    // Throws as FilePreview::Load does, and when the file holds no pixels.
    void ShowPictureFile(const QString &path);
    void RadioHyoujiClick();
    // The index name of _List.db that the order choices select.
    QString ApplyFileListOrder() const;

    // The grid's column: the grid, its commands, and at its foot what the start-up adds there,
    // so the preview column keeps the page's whole height.
    QWidget *PanelDB2;
    dataui::DBGrid *DBGridList;
    dataui::NavigatorBar *DBNavigator1;
    QPushButton *Button2;
    kit::TMsgBitBtn *MsgBitBtn2;
    QCheckBox *CheckStretch;
    QCheckBox *CheckHiritsu;
    // Show the list's current entry after a picture is stored; the frame keeps it in its settings.
    QCheckBox *CheckAutoDisp;
    FilePreview *Preview;
    ui::RadioGroup *RadioHyouji;
    // "リスト消去": the list commands' own, wired by the start-up.
    QPushButton *ButtonDBListDelete;
    QMenu *PopupDelete;
    QAction *Delete1;

private:
    QWidget *buildGridPanel();
    QWidget *buildPreviewPanel();
    void connectHandlers();
    QString currentField(const QString &field);

    core::MainFrame &frame_;
    TDM3 &dm3_;
    dataui::DataSource &DtList_;
    ui::MessageService &messages_;
    ui::ErrorReport report_;
    viewers::ViewWindows &viewWindows_;
    MarkedFiles marked_;
};

} // namespace collect
