/*
 * Tests GridLayout::Of and place against tables of cases. One table checks where cell k's picture
 * and title land for default and changed GridSettings; the other checks which row and column texts
 * give a layout, give none, or throw std::invalid_argument. Each case is traced by its label so a
 * failing row names itself.
 */
#include "viewers/GridLayout.h"

#include <gtest/gtest.h>
#include <ostream>
#include <stdexcept>

namespace viewers {

// Lets gtest print a mismatched CellPlace as its picture rectangle and title point.
void PrintTo(const CellPlace &place, std::ostream *out)
{
    const QRect &p = place.picture;
    *out << "picture (" << p.x() << ", " << p.y() << ") " << p.width() << " x " << p.height()
         << ", title (" << place.title.x() << ", " << place.title.y() << ")";
}

} // namespace viewers

namespace {

using viewers::CellPlace;
using viewers::GridLayout;
using viewers::GridSettings;

GridSettings counts(const char *rows, const char *columns)
{
    GridSettings settings;
    settings.rows = QString::fromUtf8(rows);
    settings.columns = QString::fromUtf8(columns);
    return settings;
}

GridSettings hiddenTitles()
{
    GridSettings settings;
    settings.showTitles = false;
    return settings;
}

GridSettings sized(int size, int ratio)
{
    GridSettings settings;
    settings.size = size;
    settings.ratio = ratio;
    return settings;
}

// Puts the title point at the picture's bottom-left corner, where every expected place here has
// it.
CellPlace at(int left, int top, int width, int height)
{
    return {QRect(left, top, width, height), QPoint(left, top + height)};
}

// The cases show a default grid of 10 columns with a pitch of 100 across and 120 down, the title
// adding 20 below each picture. k = 59 is column 9, row 5, at (900, 600); with 5 columns it is row
// 11, column 4, at (400, 1320). "$A" reads as 10.
TEST(GridLayoutTest, PlacesEachCellAndItsTitle)
{
    struct Case {
        const char *label;
        GridSettings settings;
        int k;
        CellPlace place;
    } cases[] = {
        {"design, first", GridSettings{}, 0, at(0, 0, 100, 100)},
        {"design, end of the first row", GridSettings{}, 9, at(900, 0, 100, 100)},
        {"design, second row", GridSettings{}, 10, at(0, 120, 100, 100)},
        {"design, last", GridSettings{}, 59, at(900, 600, 100, 100)},
        {"titles hidden: pitch is the size", hiddenTitles(), 59, at(900, 500, 100, 100)},
        {"ratio -30", sized(100, -30), 1, at(70, 0, 70, 100)},
        {"largest cell", sized(400, 100), 11, at(500, 420, 500, 400)},
        {"2 x 5 still places all 60", counts("2", "5"), 59, at(400, 1320, 100, 100)},
        {"hexadecimal columns", counts("6", "$A"), 10, at(0, 120, 100, 100)},
        {"no column: the first cell a row down", counts("6", "0"), 0, at(0, 120, 100, 100)},
        {"negative columns: a row per cell", counts("1", "-3"), 2, at(0, 360, 100, 100)},
        {"width below nothing steps leftwards", sized(0, -100), 1, at(-100, 0, 0, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // ASSERT ends the whole test at the first case without a layout, since place would
        // otherwise be called on nothing.
        const std::optional<GridLayout> layout = GridLayout::Of(c.settings);
        ASSERT_TRUE(layout);
        EXPECT_EQ(layout->place(c.k), c.place);
    }
}

// The cases accept at most 6 x 10 = 60 cells, while zero or negative counts still lay out.
// 2147483647 x 2 would wrap to -2 in 32-bit arithmetic. Text, empty text, decimals and numbers
// beyond 32 bits throw.
TEST(GridLayoutTest, RefusesMoreCellsThanTheGridHoldsAndTextThatIsNoNumber)
{
    enum Outcome { Laid, Refused, Throws };
    struct Case {
        const char *rows;
        const char *columns;
        Outcome outcome;
    } cases[] = {
        {"6", "10", Laid},
        {"7", "9", Refused},
        {"61", "1", Refused},
        // 2^32 cells: a 32-bit product would wrap round to 0 and pass.
        {"65536", "65536", Refused},
        {"2147483647", "2", Refused},
        {"0", "0", Laid},
        {"-1", "100", Laid},
        {"abc", "10", Throws},
        {"6", "", Throws},
        {"6", "1.5", Throws},
        {"6", "99999999999", Throws},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.rows) + " x " + c.columns);
        switch (c.outcome) {
        case Laid:
            EXPECT_TRUE(GridLayout::Of(counts(c.rows, c.columns)));
            break;
        case Refused:
            EXPECT_FALSE(GridLayout::Of(counts(c.rows, c.columns)));
            break;
        case Throws:
            EXPECT_THROW(GridLayout::Of(counts(c.rows, c.columns)), std::invalid_argument);
            break;
        }
    }
}

} // namespace
