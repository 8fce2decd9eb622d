#pragma once
// A window of the database pages that stays beside the main window (not modal), with a main
// menu, whose place is kept in the settings store: read when it is made, written whenever it
// closes. A value that cannot be written is reported on the error log; the window closes all
// the same.

#include "platform/ui/WindowGeometry.h"

#include <QMainWindow>
#include <QString>

namespace core {
class FirstWriteError;
class Log;
}
namespace settings {
class IniFile;
}

namespace database {

class PlacedWindow : public QMainWindow {
public:
    // The four values "<placeName>.Left", ".Top", ".Width" and ".Height" of section Window.
    PlacedWindow(const QString &placeName, const ui::WindowGeometry &designPlace, core::Log &log);

    // Shown beside the main window and brought forward.
    void ShowBeside();

protected:
    void closeEvent(QCloseEvent *event) override;
    // Values of the window's own kept beside its place.
    virtual void writeValues(settings::IniFile &ini, core::FirstWriteError &failure);

    core::Log &log_;

private:
    QString placeName_;
};

} // namespace database
