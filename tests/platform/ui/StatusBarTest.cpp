/*
 * Tests ui::StatusBar, built from a list of panel widths, inside a shown 1000-pixel main window.
 * Panels keep their widths whatever their text, and the last one stretches. No panel holds the
 * window wide. When room runs short, panel 4, holding a long address, shrinks before panels fitted
 * to their texts. Panel numbers outside the list throw std::out_of_range.
 */
#include "platform/ui/StatusBar.h"

#include <QApplication>
#include <QMainWindow>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Six panels; index 4 is the widest and is the one given the long address.
const QList<int> kResultWidths{100, 85, 85, 85, 260, 50};

class StatusBarTest : public testing::Test {
protected:
    StatusBarTest()
    {
        window.setStatusBar(bar);
        window.resize(1000, 300);
        window.show();
        QApplication::processEvents();
    }

    void showLongAddress()
    {
        bar->panel(4).setText("http://example.com/" + QString(300, 'a') + "/page.html");
        QApplication::processEvents();
    }

    QMainWindow window;
    // Allocated with new because setStatusBar hands it to the window, which deletes it.
    ui::StatusBar *bar = new ui::StatusBar(kResultWidths);
};

TEST_F(StatusBarTest, PanelsHaveTheirWidthsWhateverTheirTextAndTheLastStretches)
{
    ASSERT_EQ(bar->panelCount(), 6);
    showLongAddress();
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bar->panel(i).width(), kResultWidths[i]);
    }
    // The last panel takes what the others leave of the window, so it ends wider than its set 50.
    EXPECT_GT(bar->panel(5).width(), 50);
}

TEST_F(StatusBarTest, PanelsDoNotHoldTheWindowWide)
{
    showLongAddress();
    // Not even the widest panel holds the window at its width.
    EXPECT_LT(window.minimumSizeHint().width(), kResultWidths[4]);
    window.resize(300, 300);
    QApplication::processEvents();
    EXPECT_LE(window.width(), 300);
}

// Counts keep their room while an address panel can give way; below that every panel gives.
TEST_F(StatusBarTest, TheAddressPanelGivesWayBeforeFittedPanels)
{
    for (int i = 0; i < bar->panelCount(); ++i)
        if (i != 4)
            bar->panel(i).fitTexts({QStringLiteral("Image Max : 123456")});
    showLongAddress();
    const auto fitted = [&](int i) { return bar->panel(i).sizeHint().width(); };
    const auto insideBar = [&](int i) {
        const QWidget &panel = bar->panel(i);
        // Inside means the panel's right edge, mapped into the bar, does not pass the bar's width.
        return panel.mapTo(bar, QPoint(panel.width(), 0)).x() <= bar->width();
    };
    int fittedTotal = 0;
    for (int i = 0; i < bar->panelCount(); ++i)
        if (i != 4)
            fittedTotal += fitted(i);
    // The fitted panels' total plus 150 is less than that total plus the address panel's 260, so
    // only the address panel has to give way.
    window.resize(fittedTotal + 150, 300);
    QApplication::processEvents();
    for (int i = 0; i < bar->panelCount(); ++i) {
        SCOPED_TRACE(i);
        if (i != 4)
            EXPECT_GE(bar->panel(i).width(), fitted(i));
        EXPECT_TRUE(insideBar(i));
    }
    EXPECT_LT(bar->panel(4).width(), kResultWidths[4]);
    EXPECT_GT(bar->panel(4).width(), 0);

    // At half the fitted total every panel must give; the address panel drops to zero while the
    // last one keeps some width.
    window.resize(fittedTotal / 2, 300);
    QApplication::processEvents();
    for (int i = 0; i < bar->panelCount(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(insideBar(i));
    }
    EXPECT_EQ(bar->panel(4).width(), 0);
    EXPECT_GT(bar->panel(5).width(), 0);
}

TEST(StatusBar, TextsAreKeptByPanelNumberAndOtherNumbersThrow)
{
    ui::StatusBar channels(QList<int>(7, 90));
    ASSERT_EQ(channels.panelCount(), 7);
    channels.panel(0).setText("No More Timer");
    channels.panel(6).setText("<b>START</b>");
    EXPECT_EQ(channels.panel(0).text(), "No More Timer");
    EXPECT_EQ(channels.panel(6).text(), "<b>START</b>");
    // Markup is kept as plain text, not rendered.
    EXPECT_EQ(channels.panel(6).textFormat(), Qt::PlainText);
    EXPECT_TRUE(channels.panel(3).text().isEmpty());
    EXPECT_THROW(channels.panel(7), std::out_of_range);
    EXPECT_THROW(channels.panel(-1), std::out_of_range);
}

} // namespace
