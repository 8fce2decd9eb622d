/*
 * Checks settings::WholeNumber against a table of texts. Optionally signed decimal gives an int,
 * and so does hexadecimal written with a $ or 0x prefix after any sign. Blanks, stray spaces,
 * doubled signs, bare prefixes, fractions, full-width digits and values past int's maximum give no
 * value.
 */
#include "platform/settings/WholeNumber.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

TEST(WholeNumberTest, TakesSignedDecimalAndHexadecimalOnly)
{
    const struct Case {
        const char *text;
        std::optional<int> value;
    } cases[] = {
        {"12", 12},       {"-3", -3},         {"+4", 4},          {"$1F", 31},
        {"0x1f", 31},     {"-$10", -16},      {"2147483647", 2147483647},
        {"", {}},         {" 1", {}},         {"1 ", {}},         {"--1", {}},
        {"+-1", {}},      {"x", {}},          {"$", {}},          {"0x", {}},
        {"1.5", {}},      {"2147483648", {}}, {"１２", {}},
    };
    for (const Case &c : cases) {
        // Tags each failure with its text, so a failing row can be told from the others.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(settings::WholeNumber(QString::fromUtf8(c.text)), c.value);
    }
}

} // namespace
