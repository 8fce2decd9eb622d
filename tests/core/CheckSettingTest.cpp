/*
 * Checks that a stored check setting reads as on only when its text parses to the integer one, and
 * falls back to the default when the key is absent or the text does not parse. It also checks that
 * writing off stores 7.
 */
#include "core/CheckSetting.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

TEST(CheckSetting, OnExactlyWhenTheStoredIntegerIsOne)
{
    support::ScratchDir dir;
    settings::IniFile ini(dir.file("Tessaro.ini"));
    struct Case {
        const char *stored; // nullptr: absent
        bool defaultValue;
        bool expected;
    } cases[] = {{nullptr, true, true}, {nullptr, false, false}, {"1", false, true}, {"7", true, false},
                 {"0", true, false},    {"-1", true, false},     {"x", true, true},  {"0x1", false, true}};
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(n);
        // Each case gets its own key, so a value written for one case cannot be read by a later
        // case that has no stored value.
        const QString name = QString("v%1").arg(n++);
        if (c.stored)
            ini.WriteString(core::kSettingSection, name, c.stored);
        EXPECT_EQ(core::ReadCheck(ini, core::kSettingSection, name, c.defaultValue), c.expected);
    }
    core::WriteCheck(ini, core::kSettingSection, "w", false);
    EXPECT_EQ(ini.ReadString(core::kSettingSection, "w", {}), "7");
}
