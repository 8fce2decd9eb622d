/*
 * Reads and writes a window geometry as four integer keys of the Window section. Each key name is
 * paired with the WindowGeometry member it fills, so reading and writing walk the same table.
 */
#include "core/StoredGeometry.h"

#include "core/CheckSetting.h"

#include <array>
#include <utility>

namespace core {
namespace {

// For the prefix "Main", the keys are "Main.Left", "Main.Top", "Main.Width" and "Main.Height".
std::array<std::pair<QString, int ui::WindowGeometry::*>, 4> fields(const QString &prefix)
{
    return {{{prefix + QStringLiteral(".Left"), &ui::WindowGeometry::left},
             {prefix + QStringLiteral(".Top"), &ui::WindowGeometry::top},
             {prefix + QStringLiteral(".Width"), &ui::WindowGeometry::width},
             {prefix + QStringLiteral(".Height"), &ui::WindowGeometry::height}}};
}

} // namespace

ui::WindowGeometry ReadGeometry(const settings::IniFile &ini, const QString &prefix,
                                const ui::WindowGeometry &defaults)
{
    ui::WindowGeometry geometry;
    for (const auto &[name, member] : fields(prefix))
        geometry.*member = ini.ReadInteger(kWindowSection, name, defaults.*member);
    return geometry;
}

bool WriteGeometry(settings::IniFile &ini, const QString &prefix, const ui::WindowGeometry &geometry)
{
    // The loop returns at the first failed write, so the keys after it keep whatever the store
    // held before.
    for (const auto &[name, member] : fields(prefix))
        if (!ini.WriteInteger(kWindowSection, name, geometry.*member))
            return false;
    return true;
}

} // namespace core
