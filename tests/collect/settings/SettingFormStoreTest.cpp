// The settings window against the settings file: what it shows when nothing is stored, what it
// writes on closing, and how it reads what another run (or a hand) left in the file.

#include "tests/collect/settings/SettingFormFixture.h"

#include "core/CheckSetting.h"
#include "platform/settings/IniFile.h"
#include "tests/support/ConfigHome.h"
#include "tests/support/ScratchMount.h"
#include "tests/support/WarningLog.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <QFile>
#include <QStandardPaths>
#include <QLineEdit>
#include <QStringList>
#include <QTabWidget>

namespace collect::test {
namespace {

using SettingFormStoreTest = SettingFormFixture;

// A control, what it shows, and the value name (after "fmSetting.") and text in the store.
struct StoredCase {
    const char *control;
    // value is in the terms of shown(): "on" or "off", an index, or a number or text.
    QString value;
    const char *name;
    // In these cases a check box is written as 1 when on and as 7 when off.
    QString storedText;
};

// below is appended as it is, so it must begin with a slash.
QString homeFolder(const char *below)
{
    return QDir::homePath() + QString::fromUtf8(below);
}

// The value names of section "Setting" in the order the file holds them.
QStringList settingNamesOnDisk()
{
    // The file is read as raw lines rather than through IniFile, so the order of the names on disk
    // can be checked.
    QFile file(settings::IniFile::defaultPath());
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList names;
    bool inSetting = false;
    for (const QByteArray &line : file.readAll().split('\n')) {
        // Each section header resets the flag, so only lines between [Setting] and the next header
        // count; a name ends at the first "=".
        if (line.startsWith('['))
            inSetting = line == "[Setting]";
        else if (inSetting && line.contains('='))
            names << QString::fromUtf8(line.left(line.indexOf('=')));
    }
    return names;
}

// With no file, every control shows its default, including Width's "800 " with its trailing blank.
// CheckDBSave and CheckProxy start off, so GroupDB and the proxy labels and edits are hidden, and
// GroupHr is hidden as well. No proxy is applied and no box is shown.
TEST_F(SettingFormStoreTest, ShowsTheDefaultsWhenNothingIsStored)
{
    const auto form = makeForm();
    const struct Case {
        const char *control;
        QString value;
    } cases[] = {
        {"EditStartURL", "http://"},      {"RadioKekkaWWW", "0"},
        {"EditMaxImage", "20"},           {"EditMaxURL", "100"},
        {"EditUchikiri", "20"},           {"CheckGaibu", "on"},
        {"CheckLinkMax", "on"},           {"EditLinkMax", "3"},
        {"ScrollSpeed", "4"},             {"LabelSpeed", "4"},
        {"EditStart", QDir::homePath()},  {"RadioKekka", "0"},
        {"CheckFileSave", "on"},          {"EditDirectory", homeFolder("/Pictures/Lumadex")},
        {"CheckDBSave", "off"},           {"DBEdit11", ""},
        {"CheckJPEG", "on"},              {"CheckGIF", "off"},
        {"CheckBMP", "off"},              {"CheckSize", "on"},
        {"EditMinSize", "5"},             {"EditMaxSize", "120"},
        {"CheckHiritsu", "on"},           {"EditHiritsu", "200"},
        {"CheckProxy", "off"},            {"EditIPAddress", ""},
        {"EditPort", ""},                 {"EditHeight", "1000"},
        {"EditWidth", "800 "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.control);
        EXPECT_EQ(shown(control(*form, QString::fromUtf8(c.control))), c.value);
    }

    const struct Shown {
        const char *control;
        bool visible;
    } groups[] = {
        {"CheckLinkMax", true}, {"EditLinkMax", true},    {"GroupDirectory", true},
        {"GroupDB", false},     {"LabelIP", false},       {"EditIPAddress", false},
        {"LabelPort", false},   {"EditPort", false},      {"GroupSize", true},
        {"GroupHiritsu", true}, {"GroupHr", false},
    };
    for (const Shown &g : groups) {
        SCOPED_TRACE(g.control);
        EXPECT_EQ(!control(*form, QString::fromUtf8(g.control))->isHidden(), g.visible);
    }

    EXPECT_EQ(form->windowTitle(), QStringLiteral("ユーザー設定"));
    EXPECT_EQ(form->PageControl1()->currentWidget(), form->TabGazou());
    // The design place, moved where the screen is too narrow for the whole window.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // For example, on a screen from 0 with right edge 1279 and a window width of 800, min(518,
    // 480) gives 480, so the window's right edge stays on screen.
    EXPECT_EQ(form->pos(), QPoint(std::min(518, screen.right() + 1 - form->width()), 105));
    EXPECT_FALSE(form->UseProxy());
    for (const http::HttpControl &http : http_)
        EXPECT_FALSE(http.ProxyEnabled());
    EXPECT_TRUE(answerer_.asked().isEmpty());
}

// WriteSettings writes the 27 values in this fixed order, and it writes the window's place into
// core::kWindowSection.
TEST_F(SettingFormStoreTest, WritesEveryValueInOrderAtTheEndOfTheProgram)
{
    const auto form = makeForm();
    form->WriteSettings();

    EXPECT_EQ(settingNamesOnDisk(),
              QStringList({"fmSetting.Speed", "fmSetting.Kekka", "fmSetting.KekkaWWW",
                           "fmSetting.Start", "fmSetting.StartURL", "fmSetting.LinkMax",
                           "fmSetting.MaxURL", "fmSetting.MaxImage", "fmSetting.Uchikiri",
                           "fmSetting.CheckGaibu", "fmSetting.CheckLinkMax", "fmSetting.CheckProxy",
                           "fmSetting.CheckDBSave", "fmSetting.CheckJpeg", "fmSetting.CheckGif",
                           "fmSetting.CheckBmp", "fmSetting.CheckSize", "fmSetting.CheckHiritsu",
                           "fmSetting.CheckFileSave", "fmSetting.IPAddress", "fmSetting.Port",
                           "fmSetting.Directory", "fmSetting.Height", "fmSetting.Width",
                           "fmSetting.Hiritsu", "fmSetting.MaxSize", "fmSetting.MinSize"}));
    // The hidden size limits keep their design texts, the width's trailing blank included.
    EXPECT_EQ(stored("fmSetting.Height"), "1000");
    EXPECT_EQ(stored("fmSetting.Width"), "800 ");
    // CheckGaibu starts on and is stored as "1"; CheckDBSave starts off and is stored as "7".
    EXPECT_EQ(stored("fmSetting.CheckGaibu"), "1");
    EXPECT_EQ(stored("fmSetting.CheckDBSave"), "7");
    const settings::IniFile ini;
    // The design place, moved where the screen is too narrow for the whole window.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(ini.ReadString(core::kWindowSection, "fmSetting.Left", {}),
              QString::number(std::min(518, screen.right() + 1 - form->width())));
    EXPECT_EQ(ini.ReadString(core::kWindowSection, "fmSetting.Top", {}), "105");
}

// The settings home sits on a 64 KiB scratch mount. The first write there logs no error. After the
// mount turns read-only, closing the form writes again and must log exactly one error that names
// the ini path. Where no such mount can be made, the test is skipped.
TEST_F(SettingFormStoreTest, AStoreThatRefusesTheValuesIsReportedOnTheErrorLogOnce)
{
    support::ScratchMount disk(64 * 1024);
    if (!disk.failure().isEmpty())
        GTEST_SKIP() << disk.failure().toStdString();
    support::ConfigHome home(disk.path());
    const std::unique_ptr<TFormSetting> form = makeForm();
    form->WriteSettings();
    EXPECT_EQ(log_.errors, QStringList());

    ASSERT_TRUE(disk.remountReadOnly());
    support::WarningLog warnings;
    form->close();
    ASSERT_EQ(log_.errors.size(), 1);
    EXPECT_TRUE(log_.errors[0].contains(settings::IniFile::defaultPath())) << qPrintable(log_.errors[0]);
}

// Each of the 27 controls is set away from its default, and the window is moved and closed. The
// file must then hold each raw text, and a new window must show every value and the place 40,50.
// Height and Width keep their trailing blanks both ways.
TEST_F(SettingFormStoreTest, EveryValueRoundTripsThroughClosingAndANewWindow)
{
    const StoredCase cases[] = {
        {"EditStartURL", "http://example.test/a", "StartURL", "http://example.test/a"},
        {"RadioKekkaWWW", "1", "KekkaWWW", "1"},
        {"EditMaxImage", "35", "MaxImage", "35"},
        {"EditMaxURL", "250", "MaxURL", "250"},
        {"EditUchikiri", "45", "Uchikiri", "45"},
        {"CheckGaibu", "off", "CheckGaibu", "7"},
        {"CheckLinkMax", "off", "CheckLinkMax", "7"},
        {"EditLinkMax", "5", "LinkMax", "5"},
        {"ScrollSpeed", "2", "Speed", "2"},
        {"EditStart", "/srv/scan", "Start", "/srv/scan"},
        {"RadioKekka", "1", "Kekka", "1"},
        {"CheckFileSave", "off", "CheckFileSave", "7"},
        {"EditDirectory", "/srv/pictures", "Directory", "/srv/pictures"},
        {"CheckDBSave", "on", "CheckDBSave", "1"},
        {"CheckJPEG", "off", "CheckJpeg", "7"},
        {"CheckGIF", "on", "CheckGif", "1"},
        {"CheckBMP", "on", "CheckBmp", "1"},
        {"CheckSize", "off", "CheckSize", "7"},
        {"EditMinSize", "12", "MinSize", "12"},
        {"EditMaxSize", "300", "MaxSize", "300"},
        {"CheckHiritsu", "off", "CheckHiritsu", "7"},
        {"EditHiritsu", "150", "Hiritsu", "150"},
        {"CheckProxy", "on", "CheckProxy", "1"},
        {"EditIPAddress", "proxy.test", "IPAddress", "proxy.test"},
        {"EditPort", "3128", "Port", "3128"},
        {"EditHeight", "640 ", "Height", "640 "},
        {"EditWidth", "12  ", "Width", "12  "},
    };
    {
        // This form lives in its own block, so it is destroyed before the store is read and the
        // second form is made.
        const auto form = makeForm();
        for (const StoredCase &c : cases)
            setShown(control(*form, QString::fromUtf8(c.control)), c.value);
        form->move(40, 50);
        form->close();
    }
    for (const StoredCase &c : cases) {
        SCOPED_TRACE(c.control);
        EXPECT_EQ(stored(QStringLiteral("fmSetting.") + QString::fromUtf8(c.name)), c.storedText);
    }

    const auto form = makeForm();
    for (const StoredCase &c : cases) {
        SCOPED_TRACE(c.control);
        EXPECT_EQ(shown(control(*form, QString::fromUtf8(c.control))), c.value);
    }
    EXPECT_EQ(form->pos(), QPoint(40, 50));
    // The stored proxy is on with a valid port, so the new form comes up with UseProxy set.
    EXPECT_TRUE(form->UseProxy());
}

// Each case reads one stored text alone. For check boxes, 1 and "$1" are on, 0 and 2 are off, and
// "yes" leaves the default; names match regardless of case. For radio groups, "x" gives 0, 5 gives
// 1 and -4 gives -1. For the speed, 9 shows 6 and 0 shows 1. For edits, "abc" empties LinkMax, a
// bad or empty MinSize or MaxSize gives 5 or 120, and Width is kept as it was stored.
TEST_F(SettingFormStoreTest, ReadsOddStoredValuesAsTheRulesSay)
{
    const StoredCase cases[] = {
        {"CheckJPEG", "off", "CheckJpeg", "0"},
        {"CheckJPEG", "on", "CheckJpeg", "yes"},   // not a number: the default
        {"CheckJPEG", "off", "CheckJpeg", "2"},    // only 1 is on
        {"CheckGIF", "on", "CheckGif", "$1"},
        {"CheckBMP", "on", "CheckBMP", "1"},
        {"CheckBMP", "on", "checkbmp", "1"},       // names match without case
        {"RadioKekka", "0", "Kekka", "x"},
        {"RadioKekka", "1", "Kekka", "5"},
        {"RadioKekkaWWW", "-1", "KekkaWWW", "-4"},
        {"ScrollSpeed", "6", "Speed", "9"},
        {"LabelSpeed", "1", "Speed", "0"},
        {"EditLinkMax", "", "LinkMax", "abc"},
        {"EditMinSize", "5", "MinSize", "q"},
        {"EditMaxSize", "120", "MaxSize", ""},
        {"EditWidth", "ab", "Width", "ab"},        // a stored text is used unchanged
    };
    for (const StoredCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << "=" << c.storedText.toStdString());
        // The file is removed for each case, because SetUp runs once per test; otherwise one
        // case's value would still be there for the next.
        QFile::remove(settings::IniFile::defaultPath());
        store({{QStringLiteral("fmSetting.") + QString::fromUtf8(c.name), c.storedText}});
        const auto form = makeForm();
        EXPECT_EQ(shown(control(*form, QString::fromUtf8(c.control))), c.value);
    }
}

// The picture folder is the pictures folder of user-dirs.dirs with Lumadex added, and it falls
// back to home/Pictures when that file is absent; the start folder is the home folder in both
// cases.
TEST_F(SettingFormStoreTest, FolderDefaultsAreTheHomeAndThePicturesFolders)
{
    // QStandardPaths reads user-dirs.dirs from the config home, so writing the file here changes
    // the pictures location the form sees.
    const QString userDirs = qEnvironmentVariable("XDG_CONFIG_HOME") + "/user-dirs.dirs";
    const struct Case {
        const char *userDirsLine;
        QString pictureFolder;
    } cases[] = {
        {nullptr, homeFolder("/Pictures/Lumadex")},
        {"XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", homeFolder("/Bilder/Lumadex")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.userDirsLine ? c.userDirsLine : "no user-dirs.dirs");
        QFile::remove(userDirs);
        if (c.userDirsLine) {
            QFile file(userDirs);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.userDirsLine);
        }
        const auto form = makeForm();
        EXPECT_EQ(form->EditDirectory()->text(), c.pictureFolder);
        EXPECT_EQ(form->EditStart()->text(), QDir::homePath());
    }
    // The file is removed again, so later tests see the default pictures folder.
    QFile::remove(userDirs);
}

} // namespace
} // namespace collect::test
