#pragma once
// A window's place in the settings store: the four integers "<prefix>.Left", ".Top", ".Width"
// and ".Height" of section Window, each with its default.

#include "platform/settings/IniFile.h"
#include "platform/ui/WindowGeometry.h"

namespace core {

ui::WindowGeometry ReadGeometry(const settings::IniFile &ini, const QString &prefix,
                                const ui::WindowGeometry &defaults);

// Writes the four in that order; stops at a value that could not be written and gives false
// (ini's errorString says why).
bool WriteGeometry(settings::IniFile &ini, const QString &prefix, const ui::WindowGeometry &geometry);

} // namespace core
