/*
 * Checks that ui::BusyCursor shows the wait cursor as the application's override cursor while an
 * instance lives. A nested instance keeps it shown until the outer one ends, and an exception
 * leaving the scope still takes it down.
 */
#include "platform/ui/BusyCursor.h"

#include <QApplication>
#include <QCursor>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

bool busyCursorShown() { return QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor; }

TEST(BusyCursor, ShowsForItsScopeAndIsRestoredOnEveryWayOut)
{
    ASSERT_FALSE(busyCursorShown());
    {
        const ui::BusyCursor busy;
        EXPECT_TRUE(busyCursorShown());
        {
            const ui::BusyCursor nested;
            EXPECT_TRUE(busyCursorShown());
        }
        EXPECT_TRUE(busyCursorShown()) << "an inner step ending leaves the outer one busy";
    }
    // A null override after both scopes shows each instance took away exactly the override it set,
    // leaving none behind.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    const auto failingStep = [] {
        const ui::BusyCursor busy;
        EXPECT_TRUE(busyCursorShown());
        throw std::runtime_error("step failed");
    };
    EXPECT_THROW(failingStep(), std::runtime_error);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
