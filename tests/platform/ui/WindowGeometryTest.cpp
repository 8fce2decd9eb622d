#include "platform/ui/WindowGeometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <ostream>

namespace ui {
void PrintTo(const WindowGeometry &g, std::ostream *out)
{
    *out << "{" << g.left << ", " << g.top << ", " << g.width << ", " << g.height << "}";
}
} // namespace ui

namespace {

TEST(WindowGeometry, StoredPlaceIsMovedWhollyOnItsScreenWhileGraspableElseCentredOnThePrimary)
{
    // A wide primary screen and a lower one to its right.
    const QRect primary(0, 0, 1920, 1040);
    const QList<QRect> screens{primary, QRect(1920, 0, 1280, 720)};
    const QSize designSize(689, 636);
    const ui::WindowGeometry centred{615, 202, 689, 636};
    const QMargins kFrame(4, 22, 4, 4);
    struct Case {
        const char *name;
        ui::WindowGeometry stored;
        ui::WindowGeometry placed;
        QMargins frame = {};
    } cases[] = {
        {"design place", {267, 50, 689, 636}, {267, 50, 689, 636}},
        {"on the second screen", {2000, 100, 800, 600}, {2000, 100, 800, 600}},
        {"partly off the left edge", {-600, 100, 689, 636}, {0, 100, 689, 636}},
        {"partly off the right edge", {1500, 100, 689, 636}, {1231, 100, 689, 636}},
        {"partly off the bottom", {267, 900, 689, 636}, {267, 404, 689, 636}},
        {"a sliver left on the screen", {-660, 100, 689, 636}, centred},
        {"beyond every screen", {5000, 50, 689, 636}, centred},
        {"top edge above the screen", {267, -300, 689, 636}, centred},
        {"top edge at the bottom of the screen", {267, 1020, 689, 636}, centred},
        {"below the shorter screen", {2000, 900, 689, 636}, centred},
        {"no size", {100, 120, 0, -5}, {100, 120, 689, 636}},
        {"off the screens and larger than the primary", {-5000, 0, 2500, 1200}, {0, 0, 1920, 1040}},
        // A window smaller than the grip is kept where all of it shows.
        {"small window near the bottom right", {1900, 970, 10, 64}, {1900, 970, 10, 64}},
        {"small window on the second screen", {3190, 10, 10, 30}, {3190, 10, 10, 30}},
        {"small window partly off the left edge", {-5, 100, 10, 64}, {955, 488, 10, 64}},
        {"small window partly off the bottom", {500, 1010, 10, 64}, {955, 488, 10, 64}},
        // A size beyond the screen is cut to it, and the place is judged on the cut size.
        {"far taller than the screen", {267, 50, 689, 999999}, {267, 0, 689, 1040}},
        {"wider than the second screen", {2000, 100, 5000, 600}, {1920, 100, 1280, 600}},
        {"wider than the screen and mostly off it", {-1900, 100, 2000, 600}, {0, 220, 1920, 600}},
        // The frame counts: the whole window, caption to bottom edge, lies on the screen.
        {"framed, fits where it is", {267, 50, 689, 636}, {267, 50, 689, 636}, kFrame},
        {"framed, bottom edge below the screen", {267, 400, 689, 636}, {267, 378, 689, 636},
         kFrame},
        {"framed, the screen's size stored under the caption", {0, 49, 1920, 1040},
         {0, 0, 1912, 1014}, kFrame},
        {"framed, off every screen", {5000, 50, 689, 636}, {611, 189, 689, 636}, kFrame},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.stored.onScreens(screens, primary, designSize, c.frame), c.placed);
    }
}

TEST(WindowGeometry, RestoredWindowReadsBackAsStoredOrComesBackOnThePrimary)
{
    const QRect primary = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget window;
    window.resize(300, 200);

    const ui::WindowGeometry stored{primary.left() + 20, primary.top() + 30, 250, 150};
    stored.restore(window);
    EXPECT_EQ(ui::WindowGeometry::of(window), stored);

    ui::WindowGeometry{primary.right() + 5000, primary.top(), 0, 0}.restore(window);
    const ui::WindowGeometry back = ui::WindowGeometry::of(window);
    EXPECT_EQ(back.width, 250);
    EXPECT_EQ(back.height, 150);
    EXPECT_TRUE(primary.contains(QRect(back.left, back.top, back.width, back.height)));
}

// Placed before its first show, a window has no frame yet; once it is framed, a window that
// only fitted without its frame is moved so the frame lies on the screen too.
TEST(WindowGeometry, AWindowThatFitsOnlyWithoutItsFrameIsPlacedAgainOnceFramed)
{
    const QRect primary = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize size(300, 200);
    const struct {
        const char *name;
        ui::WindowGeometry stored;
    } cases[] = {
        {"touching the bottom right", {primary.right() + 1 - size.width(), primary.bottom() + 1 - size.height(),
                                       size.width(), size.height()}},
        {"at the top left", {primary.left(), primary.top(), size.width(), size.height()}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        c.stored.restore(window);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QTest::qWait(20);
        EXPECT_NE(window.frameGeometry(), window.geometry()) << "the platform gave no frame";
        EXPECT_TRUE(primary.contains(window.frameGeometry()));
        EXPECT_EQ(window.size(), size);
        // Moved afterwards, even partly off the screen, the window stays where it is put.
        const QPoint moved = primary.bottomRight() - QPoint(100, 100);
        window.move(moved);
        QTest::qWait(20);
        EXPECT_EQ(window.pos(), moved);
    }
}

} // namespace
