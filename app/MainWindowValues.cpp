/*
 * Reads and writes the main window's values in the settings store under fixed keys. The window's
 * own values go in the window section and the three check options in the settings section. read
 * falls back on the given design object for geometry, database name and column widths, and on a
 * default-constructed object for everything else. write goes through the same keys in the same
 * order and reports only the first failure.
 */
#include "app/MainWindowValues.h"

#include "core/CheckSetting.h"
#include "core/StoredGeometry.h"

namespace {

using core::kSettingSection;
using core::kWindowSection;

const QString kPrefix = QStringLiteral("fmLumadex");
const QString kState = QStringLiteral("fmLumadex.State");
const QString kDirectory = QStringLiteral("fmLumadex.Directory");
const QString kUrl = QStringLiteral("fmLumadex.URL");
const QString kDbName = QStringLiteral("fmLumadex.DBName");
const QString kTargetWWW = QStringLiteral("fmLumadex.ToolBtWWW");
const QString kAutoDisp = QStringLiteral("fmLumadex.AutoDisp");
const QString kCheckSakujo = QStringLiteral("fmLumadex.CheckSakujo");
const QString kExportDirectory = QStringLiteral("fmPhoto.Directory");

// One key per query column, so column 0 gives "fmLumadex.Query0" and column 5 gives
// "fmLumadex.Query5".
QString queryWidthName(size_t column)
{
    return QStringLiteral("fmLumadex.Query%1").arg(column);
}

// The window states as the store keeps them; a minimised window comes back normal.
constexpr int kStateNormal = 0;
constexpr int kStateMaximised = 2;

} // namespace

MainWindowValues MainWindowValues::read(const settings::IniFile &ini,
                                        const MainWindowValues &design)
{
    // A default-constructed object, so its field initialisers are the defaults: for example,
    // autoDisp falls back to true and directory to an empty string.
    const MainWindowValues fixed;
    MainWindowValues values;
    values.geometry = core::ReadGeometry(ini, kPrefix, design.geometry);
    // Any stored value other than kStateMaximised reads as not maximised, and so does a missing
    // key.
    values.maximised = ini.ReadInteger(kWindowSection, kState, kStateNormal) == kStateMaximised;
    values.directory = ini.ReadString(kWindowSection, kDirectory, fixed.directory);
    values.url = ini.ReadString(kWindowSection, kUrl, fixed.url);
    values.dbName = ini.ReadString(kWindowSection, kDbName, design.dbName);
    values.targetWWW = core::ReadCheck(ini, kSettingSection, kTargetWWW, fixed.targetWWW);
    values.autoDisp = core::ReadCheck(ini, kSettingSection, kAutoDisp, fixed.autoDisp);
    values.checkSakujo = core::ReadCheck(ini, kSettingSection, kCheckSakujo, fixed.checkSakujo);
    values.exportDirectory = ini.ReadString(kWindowSection, kExportDirectory,
                                            fixed.exportDirectory);
    // The loop runs over the array's six columns, and each missing width takes the design's width
    // for the same column.
    for (size_t column = 0; column < values.queryWidths.size(); ++column)
        values.queryWidths[column] = ini.ReadInteger(kWindowSection, queryWidthName(column),
                                                     design.queryWidths[column]);
    return values;
}

QString MainWindowValues::write(settings::IniFile &ini) const
{
    QString firstError;
    // Every write still runs after a failure; only the first failure's error text is kept, and
    // later ones do not replace it.
    const auto keep = [&](bool written) {
        if (!written && firstError.isEmpty())
            firstError = ini.errorString();
    };
    keep(core::WriteGeometry(ini, kPrefix, geometry));
    // Only the two states are ever written, so a window that was minimised comes back normal.
    keep(ini.WriteInteger(kWindowSection, kState, maximised ? kStateMaximised : kStateNormal));
    keep(ini.WriteString(kWindowSection, kDirectory, directory));
    keep(ini.WriteString(kWindowSection, kUrl, url));
    keep(ini.WriteString(kWindowSection, kDbName, dbName));
    keep(core::WriteCheck(ini, kSettingSection, kTargetWWW, targetWWW));
    keep(core::WriteCheck(ini, kSettingSection, kAutoDisp, autoDisp));
    keep(core::WriteCheck(ini, kSettingSection, kCheckSakujo, checkSakujo));
    keep(ini.WriteString(kWindowSection, kExportDirectory, exportDirectory));
    for (size_t column = 0; column < queryWidths.size(); ++column)
        keep(ini.WriteInteger(kWindowSection, queryWidthName(column), queryWidths[column]));
    return firstError;
}
