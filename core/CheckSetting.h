#pragma once
// The program's on/off values in the settings store: written as 1 (on) or 7
// (off), read as on exactly when the stored integer is 1.

#include "platform/settings/IniFile.h"

namespace core {

inline bool ReadCheck(const settings::IniFile &ini, const QString &section, const QString &name,
                      bool defaultValue)
{
    return ini.ReadInteger(section, name, defaultValue ? 1 : 7) == 1;
}

inline bool WriteCheck(settings::IniFile &ini, const QString &section, const QString &name, bool on)
{
    return ini.WriteInteger(section, name, on ? 1 : 7);
}

inline const QString kWindowSection = QStringLiteral("Window");
inline const QString kSettingSection = QStringLiteral("Setting");

} // namespace core
