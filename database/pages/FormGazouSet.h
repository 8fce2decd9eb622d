#pragma once
// The picture-input window "画像設定": whether picture input takes the browser's file or the
// clipboard's picture, the current record's picture type, and "画像取込(&T)", which replaces
// the current record's picture. Made once at start-up; the record page's hidden "設定(&S)" is
// its only opener.

#include "database/pages/PlacedWindow.h"
#include "platform/ui/Guard.h"

#include <functional>

class QAction;
class QPushButton;
class QStatusBar;

namespace dataui {
class DBRadioGroup;
class DataSource;
}
namespace ui {
class MessageService;
class RadioGroup;
}

namespace database {

class TFormGazouSet final : public PlacedWindow {
public:
    enum Source { FromFile = 0, FromClipboard = 1 };

    // DtPhoto is the record page's source on the record table. Both given must outlive the window.
    TFormGazouSet(dataui::DataSource &DtPhoto, ui::MessageService &messages, core::Log &log);

    // The main window's ReplaceCurrentPicture, which "画像取込(&T)" runs.
    std::function<void()> ReplaceCurrentPicture;

    Source PictureSource() const;

    ui::RadioGroup *RadioNyuuryoku;
    dataui::DBRadioGroup *DBRadioGroup2;
    QPushButton *Button1;
    QPushButton *Button12;
    QStatusBar *StatusBar;
    QAction *Close1;

private:
    ui::ErrorReport report_;
};

} // namespace database
