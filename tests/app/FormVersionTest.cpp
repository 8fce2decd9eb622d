/*
 * Checks the version box: its title and texts, a fixed 283 x 279 size, a default OK button,
 * opening centred on the primary screen and closing as accepted on OK.
 */
#include "app/LmVersio.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

TEST(FormVersion, AFixedCentredBoxThatOkCloses)
{
    TFormVersion box;
    EXPECT_EQ(box.windowTitle().toStdString(), "ﾊﾞｰｼﾞｮﾝ情報");
    EXPECT_EQ(box.ProductName->text(), "Lumadex");
    EXPECT_EQ(box.Version->text(), "Version 1.00");
    EXPECT_TRUE(box.OKButton->isDefault());
    EXPECT_EQ(box.OKButton->text(), "OK");
    EXPECT_EQ(box.minimumSize(), QSize(283, 279));
    EXPECT_EQ(box.maximumSize(), QSize(283, 279));

    box.open();
    const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    // Offsets add across both axes: 30 px right plus 10 px down makes 40 and still passes.
    EXPECT_LE((box.frameGeometry().center() - screenCentre).manhattanLength(), 40);
    box.OKButton->click();
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.result(), QDialog::Accepted);
}

} // namespace
