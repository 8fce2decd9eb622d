/*
 * Helpers for tests of the program's start. Each fixture first deletes the settings file at its
 * default path. start builds a fresh LumadexMain on the fixture's message service, store and
 * stored write and read one settings value, and runUntilClosed records which windows were visible.
 */
#include "tests/support/StartupFixture.h"

#include "platform/settings/IniFile.h"

#include <QApplication>
#include <QFile>
#include <QTimer>

StartupFixture::StartupFixture()
{
    QFile::remove(settings::IniFile::defaultPath());
}

std::unique_ptr<LumadexMain> StartupFixture::start(const QString &dataDir)
{
    return std::make_unique<LumadexMain>(messages, dataDir);
}

void StartupFixture::store(const QString &section, const QString &name, const QString &value)
{
    settings::IniFile ini;
    ASSERT_TRUE(ini.WriteString(section, name, value)) << ini.errorString().toStdString();
}

QString StartupFixture::stored(const QString &section, const QString &name)
{
    // An absent key reads as "<missing>", which a test can tell apart from an empty value.
    return settings::IniFile().ReadString(section, name, QStringLiteral("<missing>"));
}

QWidgetList StartupFixture::runUntilClosed(LumadexMain &program)
{
    QWidgetList showing;
    // The zero-delay timer fires only once run() has its event loop going, so the windows shown at
    // start are recorded before closing the main form ends the loop.
    QTimer::singleShot(0, [&] {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->isVisible())
                showing << window;
        program.FormMain().close();
    });
    EXPECT_EQ(program.run(), 0);
    return showing;
}
