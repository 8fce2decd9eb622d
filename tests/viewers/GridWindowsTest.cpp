/*
 * Checks the grid window and its settings window through their controls: a click on Button1
 * redisplays the grid, and the tests read cell positions, sizes, titles and kept pictures back
 * from ArImage and ArLabel. Settings the windows write on close are read again by create(), as at
 * the next start. Refused input is seen as the texts the answerer collects.
 */
#include "viewers/LmMulti.h"
#include "viewers/LmSetMul.h"

#include "core/CheckSetting.h"
#include "kit/ExtArr.h"
#include "kit/StdArr.h"
#include "platform/picture/Picture.h"
#include "platform/settings/IniFile.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/MessageAnswerer.h"
#include "tests/support/RecordingLog.h"
#include "tests/support/pictures/TestPictures.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>
#include <memory>

namespace {

using viewers::TFormMulti;
using viewers::TFormSetteiMulti;

QImage solid(QSize size, QColor colour)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

// Wraps JPEG bytes, so a cell takes the undecoded path instead of a QImage.
picture::Picture jpeg(const QImage &image)
{
    return picture::Picture::FromBlob(picture_test::Encode(image, "JPG"));
}

// Both windows as start-up makes them, from a settings store that neither has written yet.
class GridWindowsTest : public testing::Test {
protected:
    // Removing the file first gives every test the defaults, whatever an earlier test closed with.
    void SetUp() override
    {
        QFile::remove(settings::IniFile::defaultPath());
        create();
    }

    // Made again from the store, as at the next start.
    void create()
    {
        // The old settings window goes first, since it was built on the grid window the next line
        // replaces.
        setMul.reset();
        multi = std::make_unique<TFormMulti>(log, messages);
        setMul = std::make_unique<TFormSetteiMulti>(*multi, log, messages);
    }

    QPoint pictureAt(int k) const { return multi->ArImage->GetCntrl(k)->pos(); }

    support::RecordingLog log;
    ui::MessageService messages;
    // Declared after messages, so it is constructed on a service that already exists.
    support::MessageAnswerer answerer{messages};
    std::unique_ptr<TFormMulti> multi;
    std::unique_ptr<TFormSetteiMulti> setMul;
};

TEST_F(GridWindowsTest, CellsStandAtTheDesignPlacesInAScrolledArea)
{
    // Defaults are size 100 and title height 20, so rows are 120 apart in 10 columns: cell 59 is
    // column 9, row 5, at (900, 600), with its title 100 below.
    EXPECT_EQ(pictureAt(59), QPoint(900, 600));
    EXPECT_EQ(multi->ArLabel->GetCntrl(59)->pos(), QPoint(900, 700));
    EXPECT_TRUE(multi->ArLabel->GetCntrl(0)->text().isEmpty());
    const QWidget *area = multi->Scroll->widget();
    EXPECT_EQ(area->width(), 1000);
    EXPECT_GE(area->height(), 700);
    EXPECT_EQ(multi->ArImage->GetCntrl(60), nullptr);
    EXPECT_EQ(multi->ArLabel->GetCntrl(-1), nullptr);
}

TEST_F(GridWindowsTest, CellsAreTheArraysElementsAndTheGridFollowsWhatTheyHold)
{
    EXPECT_EQ(multi->ArImage->objectName(), "ArImage");
    EXPECT_EQ(multi->ArImage->GetCntrl(0)->objectName(), "ArImage1_1");
    EXPECT_EQ(multi->ArLabel->GetCntrl(59)->objectName(), "ArLabel1_60");
    EXPECT_EQ(multi->ArLabel->GetCntrl(0)->parentWidget(), multi->Scroll->widget());

    // Shrunk to two rows, then a title freed: the titles after it move up a cell.
    multi->ArImage->SetNumOfArry(20);
    multi->ArLabel->SetNumOfArry(20);
    QLabel *const fifth = multi->ArLabel->GetCntrl(5);
    delete multi->ArLabel->GetCntrl(4);
    // Runs deferred deletions now, so the freed title has left the array before its count is
    // checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(multi->ArLabel->NumOfArry(), 19);
    setMul->Button1->click();

    // The title first at index 5 is now index 4: column 4 of row 0, under the 100-high picture.
    EXPECT_EQ(fifth->pos(), QPoint(400, 100));
    const QLabel *last = multi->ArLabel->GetCntrl(18);
    EXPECT_EQ(multi->Scroll->widget()->size(), QSize(1000, last->geometry().bottom() + 1));
    // Cells without an element take nothing.
    multi->SetCellPicture(30, jpeg(solid({8, 8}, Qt::red)), true);
    multi->SetCellTitle(19, "none");
    // Index 30 is past the 20 pictures and 19 is past the 19 titles, so neither call finds an
    // element.
    EXPECT_EQ(multi->ArImage->GetCntrl(30), nullptr);
    EXPECT_EQ(multi->ArLabel->GetCntrl(19), nullptr);
}

TEST_F(GridWindowsTest, RedisplayLaysTheCellsOutAndShowsTheGrid)
{
    setMul->ScrollSize->setValue(50);
    setMul->CheckTitle->setChecked(false);
    setMul->EditGyou->setText("2");
    setMul->EditRetsu->setText("5");
    multi->showMinimized();
    setMul->Button1->click();

    // Size 50 with titles off gives a pitch of 50; in 5 columns cell 59 is column 4, row 11, at
    // (200, 550), and the area is 250 x 600.
    EXPECT_EQ(pictureAt(59), QPoint(200, 550));
    EXPECT_EQ(multi->ArImage->GetCntrl(59)->size(), QSize(50, 50));
    EXPECT_FALSE(multi->ArLabel->GetCntrl(0)->isVisibleTo(multi.get()));
    EXPECT_EQ(multi->Scroll->widget()->size(), QSize(250, 600));
    EXPECT_TRUE(multi->isVisible());
    EXPECT_FALSE(multi->isMinimized());
    EXPECT_TRUE(answerer.asked().isEmpty());
}

TEST_F(GridWindowsTest, RefusedSettingsMoveNothing)
{
    // 7 x 9 is 63, over the 60 cells; 65536 x 65536 is 2^32, which wraps to 0 in 32-bit int
    // arithmetic and must still be refused.
    struct Case {
        const char *rows;
        const char *columns;
        QString told;
    } cases[] = {
        {"7", "9", "イメージの最大表示個数は ６０ です"},
        {"65536", "65536", "イメージの最大表示個数は ６０ です"},
        {"6", "ten", "'ten' is not a valid integer value"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.columns);
        // Clears the previous case's messages so each case sees only its own.
        answerer.clear();
        setMul->ScrollSize->setValue(30);
        setMul->EditGyou->setText(c.rows);
        setMul->EditRetsu->setText(c.columns);
        setMul->Button1->click();
        EXPECT_EQ(answerer.texts(), QStringList{c.told});
        // Nothing moves: cell 59 stays put, cells stay 100 high though the slider says 30, and the
        // grid stays hidden.
        EXPECT_EQ(pictureAt(59), QPoint(900, 600));
        EXPECT_EQ(multi->ArImage->GetCntrl(0)->height(), 100);
        EXPECT_FALSE(multi->isVisible());
    }
}

TEST_F(GridWindowsTest, SettingsComeBackAsTheyWereClosed)
{
    EXPECT_EQ(setMul->LabelSize->text(), "100");
    EXPECT_EQ(setMul->LabelHiritsu->text(), "0");
    EXPECT_EQ(setMul->LabelTitle->text(), "20");
    EXPECT_TRUE(setMul->CheckTitle->isChecked());

    setMul->ScrollSize->setValue(150);
    setMul->ScrollHiritsu->setValue(-20);
    setMul->ScrollTitle->setValue(35);
    setMul->CheckTitle->setChecked(false);
    setMul->EditGyou->setText("3");
    setMul->EditRetsu->setText("abc");
    setMul->setGeometry(120, 90, 300, 280);
    multi->setGeometry(70, 80, 640, 400);
    setMul->close();
    multi->close();
    // Closing both windows writes their state; create() reads it back.
    create();

    EXPECT_EQ(setMul->Settings().size, 150);
    EXPECT_EQ(setMul->Settings().ratio, -20);
    EXPECT_EQ(setMul->Settings().titleHeight, 35);
    EXPECT_FALSE(setMul->CheckTitle->isChecked());
    EXPECT_EQ(setMul->EditGyou->text(), "3");
    EXPECT_EQ(setMul->EditRetsu->text(), "abc");
    EXPECT_EQ(setMul->LabelTitle->text(), "35");
    EXPECT_EQ(setMul->LabelHiritsu->text(), "-20");
    EXPECT_EQ(setMul->pos(), QPoint(120, 90));
    EXPECT_EQ(multi->pos(), QPoint(70, 80));
    EXPECT_EQ(multi->size(), QSize(640, 400));
    EXPECT_TRUE(log.errors.isEmpty());
}

TEST_F(GridWindowsTest, StoredPositionsOutsideTheirRangesAreBrought)
{
    {
        settings::IniFile ini;
        const QString &section = core::kSettingSection;
        // Each value is outside its control: size clamps to 400, ratio to -100, and the title
        // height, not a number, falls back to 20.
        ini.WriteInteger(section, "fmSetteiMulti.Size", 500);
        ini.WriteInteger(section, "fmSetteiMulti.Hiritsu", -500);
        ini.WriteString(section, "fmSetteiMulti.Title", "wide");
        // Only 1 is checked.
        ini.WriteInteger(section, "fmSetteiMulti", 0);
    }
    create();
    EXPECT_EQ(setMul->ScrollSize->value(), 400);
    EXPECT_EQ(setMul->LabelSize->text(), "400");
    EXPECT_EQ(setMul->ScrollHiritsu->value(), -100);
    EXPECT_EQ(setMul->ScrollTitle->value(), 20);
    EXPECT_FALSE(setMul->CheckTitle->isChecked());
}

TEST_F(GridWindowsTest, CellKeepsNoMoreThanTheLargestCell)
{
    const QImage large = picture_test::Quadrants({4000, 3000});
    const picture::Picture largeJpeg = jpeg(large);
    // kLargestCell is 500 x 400. Stretched, 4000 x 3000 shrinks by 4000/500 = 8 to 500 x 375, and
    // 400 x 4000 by 4000/400 = 10 to 40 x 400; unstretched, a picture is cut to 500 x 400, so 4000
    // x 100 keeps 500 x 100.
    struct Case {
        const char *label;
        QSize picture;
        bool stretch;
        QSize kept;
    } cases[] = {
        {"large, unstretched: the top left at full scale", {4000, 3000}, false, {500, 400}},
        {"large, stretched: reduced to fit", {4000, 3000}, true, {500, 375}},
        {"tall, stretched", {400, 4000}, true, {40, 400}},
        {"wide, unstretched", {4000, 100}, false, {500, 100}},
        {"small: as it is", {300, 200}, true, {300, 200}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        const bool isLarge = c.picture == large.size();
        const QImage source = isLarge ? large : picture_test::Quadrants(c.picture);
        multi->SetCellPicture(3, isLarge ? largeJpeg : jpeg(source), c.stretch);
        EXPECT_EQ(multi->ArImage->GetCntrl(3)->picture().size(), c.kept);
        EXPECT_EQ(multi->ArImage->GetCntrl(3)->stretch(), c.stretch);
        // Cell 4 takes the decoded image, which must keep the same size as the JPEG path.
        multi->SetCellPicture(4, source, c.stretch);
        EXPECT_EQ(multi->ArImage->GetCntrl(4)->picture().size(), c.kept);
    }
    // Unstretched, the kept part is the picture's red top-left quarter, not a reduction.
    multi->SetCellPicture(5, large, false);
    const QImage kept = multi->ArImage->GetCntrl(5)->picture();
    EXPECT_EQ(kept.pixelColor(499, 399), QColor(Qt::red));
    // Stretched, the JPEG comes from the 1/8 decode, which is exactly the size kept.
    multi->SetCellPicture(6, largeJpeg, true);
    EXPECT_EQ(multi->ArImage->GetCntrl(6)->picture(), largeJpeg.DecodeScaled({500, 375}));
}

TEST_F(GridWindowsTest, RedisplayRepaintsFromWhatTheCellsHold)
{
    multi->SetCellPicture(0, jpeg(solid({800, 600}, Qt::blue)), true);
    // An unchanged cache key after redisplay shows the cell still holds the same image, not a new
    // decode.
    const qint64 held = multi->ArImage->GetCntrl(0)->picture().cacheKey();

    setMul->ScrollSize->setValue(60);
    setMul->Button1->click();
    const QImage shown = multi->ArImage->GetCntrl(0)->grab().toImage();

    EXPECT_EQ(multi->ArImage->GetCntrl(0)->picture().cacheKey(), held);
    EXPECT_EQ(shown.size(), QSize(60, 60));
    const QColor centre = shown.pixelColor(30, 30);
    EXPECT_LT(centre.red(), 40);
    EXPECT_GT(centre.blue(), 200);
    // A title the search writes after the layout has the room to show.
    multi->SetCellTitle(0, "山 1");
    // The title sits right under the 60-high picture and has a height to show in.
    EXPECT_EQ(multi->ArLabel->GetCntrl(0)->pos(), QPoint(0, 60));
    EXPECT_GT(multi->ArLabel->GetCntrl(0)->height(), 0);
}

TEST_F(GridWindowsTest, MenuOpensTheSettingsAndClosesTheGrid)
{
    multi->ShowGrid();
    multi->S1->trigger();
    EXPECT_TRUE(setMul->isVisible());
    multi->C1->trigger();
    EXPECT_FALSE(multi->isVisible());
    // -1 stands for a missing key, so closing the grid wrote its width.
    EXPECT_NE(settings::IniFile().ReadInteger(core::kWindowSection, "fmMulti.Width", -1), -1);
}

} // namespace
