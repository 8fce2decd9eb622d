#pragma once
// The main window's picture input: the browser's file (or, as the picture-input window
// chooses, the clipboard's picture) becomes a new pending record on the record page, or
// replaces the current record's picture. The record page does not follow the record table
// meanwhile, so the half-made record shows only once it is made.

#include "database/model/PictureInputWriter.h"

#include <QDate>
#include <functional>

namespace ui {
class StatusBar;
}

namespace database {

class PhotoDatabase;
class RecordPage;
class TDM;
class TFormDirectory;
class TFormGazouSet;

class PictureInput final {
public:
    // Everything given must outlive this object.
    PictureInput(TDM &dm, PhotoDatabase &photo, RecordPage &page, TFormDirectory &browser,
                 TFormGazouSet &inputWindow, ui::StatusBar &STB, core::Log &log);

    void AddPictureFromBrowser();
    void ReplaceCurrentPicture();
    // true: a new record; false: the current record's picture is replaced. A failure is
    // thrown on, and the record page stays unready until a navigator or a database choice.
    void StorePictureInput(bool isNew);

    // The date a picture input stamps; today unless a test fixes it.
    std::function<QDate()> Today = [] { return QDate::currentDate(); };

private:
    PictureInputWriter writer_;
    PhotoDatabase &photo_;
    RecordPage &page_;
    TFormDirectory &browser_;
    TFormGazouSet &inputWindow_;
    ui::StatusBar &STB_;
};

} // namespace database
