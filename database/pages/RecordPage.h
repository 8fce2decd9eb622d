#pragma once
// The record page "登録/変更/削除" of the database tab: the open database's current record in
// field controls, its picture, moving between records, updating, cancelling and deleting a
// record, exporting its picture to a file and showing it in a view window. It finds a record's
// picture row through the model's PhotoLookup, as the search page does.
//
// A stored JPEG is decoded from the picture row's bytes in memory; no file is written to show it.

#include "database/model/PhotoLookup.h"
#include "platform/ui/Guard.h"

#include <QImage>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;

namespace core {
class Log;
}
namespace picture {
class Picture;
}
namespace dataui {
class DBEdit;
class DBImage;
class DBMemo;
class NavigatorBar;
}
namespace kit {
class TMsgBitBtn;
}
namespace ui {
class MessageService;
class StatusBar;
}
namespace viewers {
class PictureControl;
class ViewWindows;
}

namespace database {

class DatabasePages;
class PhotoDatabase;
class PictureFetch;
class TDM;
struct PhotoSources;

class RecordPage final : public QWidget {
public:
    static constexpr QSize kLargestPanel{273, 288};

    // Asks for the file the picture is exported to, starting in `folder` with `suggestedName`
    // offered; empty when the user cancels.
    using SaveDialog = std::function<QString(const QString &folder, const QString &suggestedName)>;

    // Fills `TabGazou` below what the page already holds and shows the open database, if any;
    // log takes the lines of pictures that do not show. Everything given must outlive the page.
    RecordPage(TDM &dm, PhotoSources &sources, PhotoDatabase &photo, ui::MessageService &messages,
               ui::StatusBar &STB, core::Log &log, viewers::ViewWindows &viewWindows,
               QWidget &TabGazou);

    // The text of the database tab's name box, which "追加(&N)" asks for.
    void setDatabaseName(const QString &name) { databaseName_ = name; }

    // Follows the database switches: the user-field controls follow the bound slots, and an
    // opened database shows its first record's picture.
    void followSwitches(DatabasePages &pages);
    // Captions and fields of the four user-field controls from the open database's slots 8..11;
    // an empty slot leaves its control bound to no field.
    void BindUserFields();
    // The picture of the record the record table stands on, as opening a database shows it.
    void ShowOpenedRecord();

    void DBEditRenbanChange();
    // The current record's picture in ImagePhoto; in import mode TaGazou stands on its row.
    void ShowCurrentPicture();
    // Brings the field controls up to the record table now, so the serial's change (and its
    // picture) comes before what the caller shows next, not on a later turn.
    void FollowRecordTable();
    void FitRecordPicture(bool stretch, bool keepRatio);
    // "伸縮" and "比率調整" as checked: how a picture fits its panel, here and on the search page.
    struct PictureFitChoice {
        bool stretch;
        bool keepRatio;
    };
    PictureFitChoice PictureFit() const;

    void DBNavigator5Click();
    void CheckStretch2Click();
    void CheckHiritsu2Click();
    void Button7Click();
    void Button8Click();
    void Button12Click();
    void ButtonUpdateClick();
    void ButtonCancelClick();
    void DeleteRecord();
    void DeleteCurrentRecord();
    void ViewCurrentRecord();
    // The record's picture in the view window the view mode chooses, named by its path field.
    void ShowRecordPicture();

    // What ImagePhoto shows of its picture: the part the panel shows, at the scale it shows it
    // (null when none).
    const QImage &RecordPicture() const;

    // Web addresses of index-mode records go here; with none set they show nothing.
    void setPictureFetch(PictureFetch *fetch) { fetch_ = fetch; }
    // "追加(&N)" and "設定(&S)" open the picture browser and the picture input through these.
    std::function<void()> ShowPictureBrowser;
    std::function<void()> ShowPictureInput;
    // The export's file dialog, and the folder it starts in.
    void setSaveDialog(SaveDialog dialog) { saveDialog_ = std::move(dialog); }
    const QString &ExportDirectory() const { return exportDirectory_; }
    void setExportDirectory(const QString &folder) { exportDirectory_ = folder; }

    QGroupBox *GroupBox5;
    dataui::DBEdit *DBEditRenban;
    dataui::DBEdit *DBEditKoushinbi;
    dataui::DBEdit *DBEditSize;
    QLabel *LabelNo2;
    QLabel *LabelNo3;
    QLabel *LabelNo4;
    QLabel *LabelNo5;
    dataui::DBEdit *DBEdit1;
    dataui::DBEdit *DBEdit2;
    dataui::DBEdit *DBEdit3;
    dataui::DBMemo *DBMemo1;
    QPushButton *Button7;
    QPushButton *ButtonUpdate;
    kit::TMsgBitBtn *MsgBitBtn3;
    QPushButton *ButtonCancel;
    dataui::NavigatorBar *DBNavigator5;
    QGroupBox *GroupBox6;
    QCheckBox *CheckStretch2;
    QCheckBox *CheckHiritsu2;
    QPushButton *Button8;
    QPushButton *Button12;
    QFrame *PanelPhoto;
    viewers::PictureControl *ImagePhoto;
    dataui::DBImage *DBImage;

private:
    QWidget *buildRecordGroup();
    QWidget *buildPictureColumn();
    void connectHandlers();
    void setStatus(const QString &text);
    bool hasCurrentRecord();
    int currentSerial();
    // The path or address field of an index-mode record; empty when the database has none.
    QString currentPicturePath();
    QString exportFileName();
    // The JPEG of the picture row TaGazou stands on.
    picture::Picture storedPicture();
    // The bytes the export writes; empty when the record has no picture, nothing when its file
    // is refused (then on the error log).
    std::optional<QByteArray> exportBytes();
    void followTypedEdits();

    TDM &dm_;
    PhotoSources &sources_;
    PhotoDatabase &photo_;
    ui::MessageService &messages_;
    ui::ErrorReport report_;
    ui::StatusBar &STB_;
    PhotoLookup lookup_;
    core::Log &log_;
    viewers::ViewWindows &viewWindows_;
    QString databaseName_;
    PictureFetch *fetch_ = nullptr;
    SaveDialog saveDialog_;
    QString exportDirectory_;
};

} // namespace database
