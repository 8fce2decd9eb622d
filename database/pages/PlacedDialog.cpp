/*
 * Reads the dialog's stored place when it is made, and writes it back in done, which accept and
 * reject both pass through.
 */
#include "database/pages/PlacedDialog.h"

#include "core/StoredGeometry.h"
#include "platform/settings/IniFile.h"
#include "platform/ui/MessageBox.h"

namespace database {

PlacedDialog::PlacedDialog(const QString &placeName, const ui::WindowGeometry &designPlace, QWidget *parent)
    : QDialog(parent)
    , placeName_(placeName)
{
    setModal(true);
    const settings::IniFile ini;
    core::ReadGeometry(ini, placeName_, designPlace).restore(*this);
}

// Only an accepted close gives mrOk; a rejection or a title-bar close gives mrCancel.
int PlacedDialog::ShowModal() { return exec() == QDialog::Accepted ? ui::mrOk : ui::mrCancel; }

// A place that cannot be written is lost; the window works on.
void PlacedDialog::done(int result)
{
    settings::IniFile ini;
    core::WriteGeometry(ini, placeName_, ui::WindowGeometry::of(*this));
    QDialog::done(result);
}

} // namespace database
