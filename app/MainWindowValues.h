#pragma once
// The main window's values in the settings store, read when the window is created and
// written when it closes, in one order.

#include "platform/settings/IniFile.h"
#include "platform/ui/WindowGeometry.h"

#include <QString>
#include <array>

struct MainWindowValues {
    ui::WindowGeometry geometry;
    bool maximised = false;
    QString directory;
    QString url;
    QString dbName;
    bool targetWWW = false;
    bool autoDisp = true;
    bool checkSakujo = true;
    QString exportDirectory;
    std::array<int, 6> queryWidths{};

    // The stored values. A missing or malformed geometry, database name or column width
    // gives the one of design; any other value its fixed default (the fields' initial ones).
    static MainWindowValues read(const settings::IniFile &ini, const MainWindowValues &design);

    // Writes every value, also after a failed one; gives why the first failed write failed,
    // empty when all were written.
    QString write(settings::IniFile &ini) const;
};
