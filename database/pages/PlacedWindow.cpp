/*
 * Restores the window's place when it is made. On every close, it writes the place and then the
 * subclass's own values into one settings store, logs the failure reason if there is one, and lets
 * the close go on.
 */
#include "database/pages/PlacedWindow.h"

#include "core/FirstWriteError.h"
#include "core/Log.h"
#include "core/StoredGeometry.h"
#include "platform/settings/IniFile.h"

#include <QCloseEvent>

namespace database {

PlacedWindow::PlacedWindow(const QString &placeName, const ui::WindowGeometry &designPlace, core::Log &log)
    : log_(log)
    , placeName_(placeName)
{
    const settings::IniFile ini;
    core::ReadGeometry(ini, placeName_, designPlace).restore(*this);
}

void PlacedWindow::ShowBeside()
{
    show();
    raise();
    activateWindow();
}

void PlacedWindow::closeEvent(QCloseEvent *event)
{
    settings::IniFile ini;
    core::FirstWriteError failure(ini);
    failure.keep(core::WriteGeometry(ini, placeName_, ui::WindowGeometry::of(*this)));
    // Called after the place is written and given the same failure holder, so a subclass's failed
    // write reaches the same log line.
    writeValues(ini, failure);
    if (!failure.reason().isEmpty())
        log_.LogError(failure.reason());
    QMainWindow::closeEvent(event);
}

// By default, a window keeps nothing beyond its place.
void PlacedWindow::writeValues(settings::IniFile &, core::FirstWriteError &) {}

} // namespace database
