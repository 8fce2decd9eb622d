#pragma once
// A program start on a data folder and a settings file of the test's own, with every message
// box answered and recorded.

#include "app/LmMainDB.h"
#include "app/Lumadex.h"
#include "app/MainMenus.h"
#include "app/MainPages.h"
#include "app/MainToolBar.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/MessageAnswerer.h"
#include "tests/support/TempHome.h"

#include <QString>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *out) { *out << '"' << text.toStdString() << '"'; }

class StartupFixture : public testing::Test {
protected:
    StartupFixture();

    // A new start of the program: new objects on the same data folder and settings file.
    std::unique_ptr<LumadexMain> start(const QString &dataDir);
    std::unique_ptr<LumadexMain> start() { return start(data.path()); }

    static void store(const QString &section, const QString &name, const QString &value);
    static QString stored(const QString &section, const QString &name);

    // Runs the program's event loop until its main window closes, closing it as soon as the
    // loop runs; gives the windows that were showing then.
    static QWidgetList runUntilClosed(LumadexMain &program);

    support::ScratchDir data;
    ui::MessageService messages;
    support::MessageAnswerer answerer{messages};
};
