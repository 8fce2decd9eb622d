/*
 * Checks the view windows: in single mode every picture reuses FormView, otherwise each picture
 * opens a window of its own. Tests compare captions, scroll range and outer size against the
 * picture, the place saved in the window section on close, and what the picture area paints
 * stretched or at pixel size. Each test starts with no settings file.
 */
#include "viewers/ViewWindows.h"

#include "core/CheckSetting.h"
#include "core/Log.h"
#include "platform/settings/IniFile.h"
#include "viewers/PictureControl.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QStringList>
#include <gtest/gtest.h>
#include <ostream>
#include "tests/support/RecordingLog.h"

// Lets gtest print sizes and points readably in failure messages.
void PrintTo(const QSize &size, std::ostream *out)
{
    *out << size.width() << " x " << size.height();
}

void PrintTo(const QPoint &point, std::ostream *out)
{
    *out << "(" << point.x() << ", " << point.y() << ")";
}

namespace {

using viewers::TFormView;
using viewers::ViewWindows;

using support::RecordingLog;

// A one-colour RGB32 picture, red unless told otherwise.
QImage solidPicture(int width, int height, QColor colour = Qt::red)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

struct SavedPlace {
    int left;
    int top;
    int width;
    int height;
};

// Reads the place a closed view window saved, with -1 for each key that is absent.
SavedPlace savedPlace()
{
    const settings::IniFile ini;
    const auto read = [&](const char *name) {
        return ini.ReadInteger(core::kWindowSection, QString::fromLatin1(name), -1);
    };
    return {read("fmView.Left"), read("fmView.Top"), read("fmView.Width"), read("fmView.Height")};
}

// The close button and the stretch box show whole, each at least as wide as its text needs.
void expectControlsWhole(TFormView &view)
{
    // Activating both layouts applies pending geometry now, so the sizes checked are current.
    view.layout()->activate();
    view.PanelTail->layout()->activate();
    for (QWidget *control : {static_cast<QWidget *>(view.BitBtn1), static_cast<QWidget *>(view.CheckStretch)}) {
        SCOPED_TRACE(control->metaObject()->className());
        // The control's rectangle in window coordinates must lie inside the window, else part of
        // it is cut off.
        const QRect inWindow(control->mapTo(&view, QPoint(0, 0)), control->size());
        EXPECT_TRUE(view.rect().contains(inWindow));
        EXPECT_GE(control->width(), control->sizeHint().width());
    }
}

// Every test starts from a settings store that no view window has written yet.
class ViewWindowsTest : public testing::Test {
protected:
    void SetUp() override { QFile::remove(settings::IniFile::defaultPath()); }

    RecordingLog log;
};

TEST_F(ViewWindowsTest, PictureSetsCaptionScrollRangeAndSizes)
{
    // Outer size is the picture plus 10 x 64, and ViewWidth and ViewHeight are the picture plus 10
    // x 44: 640 x 480 gives 650 x 544 and 650 x 524. A small picture's window grows wider for its
    // controls, so a width of 0 marks the cases where only the height is exact.
    struct Case {
        const char *label;
        QImage picture;
        QString name;
        QString caption;
        QSize outer;
        int viewWidth;
        int viewHeight;
    } cases[] = {
        {"640 x 480", solidPicture(640, 480), "a.jpg", "a.jpg (640 x 480)", {650, 544}, 650, 524},
        // A small picture gets the width its window's controls need (width 0 here).
        {"empty picture", QImage(), "", " (0 x 0)", {0, 64}, 10, 44},
        {"name with a place marker", solidPicture(3, 2), "x%1y", "x%1y (3 x 2)", {0, 66}, 13, 46},
        {"16 x 16", solidPicture(16, 16), "i.png", "i.png (16 x 16)", {0, 80}, 26, 60},
    };
    for (const bool single : {true, false}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.label) + (single ? ", single" : ", multi"));
            ViewWindows views(log);
            views.FSingleView = single;
            TFormView &view = views.OpenViewWindow(c.picture, c.name);
            // Only single mode hands back FormView itself.
            EXPECT_EQ(&view == &views.FormView(), single);
            // The %1 in a name reaches the caption unchanged.
            EXPECT_EQ(view.windowTitle(), c.caption);
            EXPECT_EQ(view.Image1->scrollRange(), c.picture.size());
            EXPECT_EQ(view.Image1->picture(), c.picture);
            if (c.outer.width() == 0) {
                EXPECT_GT(view.outerSize().width(), c.viewWidth);
                EXPECT_EQ(view.outerSize().height(), c.outer.height());
            } else {
                EXPECT_EQ(view.outerSize(), c.outer);
            }
            expectControlsWhole(view);
            EXPECT_EQ(views.ViewWidth, c.viewWidth);
            EXPECT_EQ(views.ViewHeight, c.viewHeight);
            EXPECT_TRUE(view.isVisible());
        }
    }
}

TEST_F(ViewWindowsTest, SingleModeReusesFormViewAndKeepsItsStretch)
{
    ViewWindows views(log);
    views.FSingleView = true;
    TFormView &first = views.OpenViewWindow(solidPicture(40, 30), "first");
    first.CheckStretch->click();
    first.showMaximized();

    TFormView &second = views.OpenViewWindow(solidPicture(220, 90), "second");
    EXPECT_EQ(&second, &first);
    EXPECT_EQ(second.windowTitle(), "second (220 x 90)");
    // The reused window resizes to 220 + 10 by 90 + 64 and leaves the maximized state.
    EXPECT_EQ(second.outerSize(), QSize(230, 154));
    EXPECT_FALSE(second.windowState() & (Qt::WindowMaximized | Qt::WindowMinimized));
    // The stretch box keeps its state across pictures and drives the picture control.
    EXPECT_TRUE(second.CheckStretch->isChecked());
    EXPECT_TRUE(second.Image1->stretch());

    second.CheckStretch->click();
    views.OpenViewWindow(solidPicture(50, 50), "third");
    // Unchecking carries over the same way to the next picture.
    EXPECT_FALSE(first.CheckStretch->isChecked());
    EXPECT_FALSE(first.Image1->stretch());
}

TEST_F(ViewWindowsTest, MultiModeOpensAWindowPerPictureAndNeverReusesAClosedOne)
{
    ViewWindows views(log);
    TFormView &a = views.OpenViewWindow(solidPicture(20, 20), "a");
    TFormView &b = views.OpenViewWindow(solidPicture(30, 30), "b");
    EXPECT_NE(&a, &b);
    EXPECT_NE(&a, &views.FormView());
    // FormView stays hidden.
    EXPECT_FALSE(views.FormView().isVisible());

    a.BitBtn1->click();
    // The close button hides only its own window.
    EXPECT_FALSE(a.isVisible());
    EXPECT_TRUE(b.isVisible());
    EXPECT_EQ(b.windowTitle(), "b (30 x 30)");

    // A closed window is not reused: c gets a third one and a keeps its old caption.
    TFormView &c = views.OpenViewWindow(solidPicture(10, 10), "c");
    EXPECT_NE(&c, &a);
    EXPECT_NE(&c, &b);
    EXPECT_FALSE(a.isVisible());
    EXPECT_EQ(a.windowTitle(), "a (20 x 20)");
}

TEST_F(ViewWindowsTest, ClosingSavesThePlaceThatTheNextWindowTakes)
{
    {
        ViewWindows views(log);
        TFormView &view = views.FormView();
        // With nothing saved, FormView starts at the design place 96, 62 and size 365 x 281.
        EXPECT_EQ(view.pos(), QPoint(96, 62));
        EXPECT_EQ(view.outerSize(), QSize(365, 281));

        views.FSingleView = true;
        views.OpenViewWindow(solidPicture(64, 48), "p");
        view.move(200, 80);
        view.setOuterSize({400, 300});
        view.close();
        const SavedPlace saved = savedPlace();
        EXPECT_EQ(saved.left, 200);
        EXPECT_EQ(saved.top, 80);
        EXPECT_EQ(saved.width, 400);
        EXPECT_EQ(saved.height, 300);

        // A window of multi-window mode takes the saved place and the picture's size.
        views.FSingleView = false;
        TFormView &extra = views.OpenViewWindow(solidPicture(200, 150), "q");
        EXPECT_EQ(extra.pos(), QPoint(200, 80));
        // Size from the picture: 200 + 10 by 150 + 64.
        EXPECT_EQ(extra.outerSize(), QSize(210, 214));
    }
    // Next start: the saved place and the saved size.
    ViewWindows views(log);
    EXPECT_EQ(views.FormView().pos(), QPoint(200, 80));
    // The next start restores the saved size too, not the design one.
    EXPECT_EQ(views.FormView().outerSize(), QSize(400, 300));
    EXPECT_TRUE(log.errors.isEmpty());
}

TEST_F(ViewWindowsTest, MalformedSavedValuesGiveTheDesignPlace)
{
    settings::IniFile ini;
    for (const char *name : {"fmView.Left", "fmView.Top", "fmView.Width", "fmView.Height"})
        ini.WriteString(core::kWindowSection, QString::fromLatin1(name), QStringLiteral("12px"));
    // Values that are not plain integers are ignored, giving the design place.
    ViewWindows views(log);
    EXPECT_EQ(views.FormView().pos(), QPoint(96, 62));
    EXPECT_EQ(views.FormView().outerSize(), QSize(365, 281));
}

TEST_F(ViewWindowsTest, AWindowWhosePlaceCannotBeSavedStillCloses)
{
    // A directory made at the settings file's path makes the save on close fail.
    ASSERT_TRUE(QDir().mkpath(settings::IniFile::defaultPath()));
    ViewWindows views(log);
    TFormView &view = views.OpenViewWindow(solidPicture(8, 8), "p");
    view.close();
    QDir(settings::IniFile::defaultPath()).removeRecursively();
    EXPECT_FALSE(view.isVisible());
    // The window still hides, and the failed save logs exactly one error.
    EXPECT_EQ(log.errors.size(), 1);
}

TEST_F(ViewWindowsTest, PictureShowsAtPixelSizeScrolledOrStretchedToItsArea)
{
    ViewWindows views(log);
    QImage picture = solidPicture(600, 400, Qt::blue);
    // A red corner block that a stretched picture still shows in its own corner.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            picture.setPixelColor(x, y, Qt::red);
    TFormView &view = views.OpenViewWindow(picture, "p");
    view.setOuterSize({200, 150});
    viewers::PictureControl &image = *view.Image1;
    // Scrolling to the far end moves the red corner out of view.
    image.horizontalScrollBar()->setValue(image.horizontalScrollBar()->maximum());
    image.verticalScrollBar()->setValue(image.verticalScrollBar()->maximum());

    // The viewport's background colour, seen where no picture is painted.
    const QColor window = image.viewport()->palette().color(QPalette::Window);
    struct Case {
        const char *label;
        bool stretch;
        bool scrolls;
        QColor corner;
    } cases[] = {
        {"pixel size, scrolled to the end", false, true, Qt::blue},
        {"stretched", true, false, Qt::red},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        view.CheckStretch->setChecked(c.stretch);
        // At pixel size, 600 x 400 overflows the 200 x 150 window and scrolls; stretched, it fits,
        // so neither bar has a range and the red block shows at the top left.
        EXPECT_EQ(image.horizontalScrollBar()->maximum() > 0, c.scrolls);
        EXPECT_EQ(image.verticalScrollBar()->maximum() > 0, c.scrolls);
        const QImage shown = image.viewport()->grab().toImage();
        EXPECT_EQ(shown.pixelColor(0, 0), c.corner);
        EXPECT_EQ(shown.pixelColor(shown.width() - 1, shown.height() - 1), QColor(Qt::blue));
    }

    // A picture smaller than the area leaves the panel showing beside it.
    view.CheckStretch->setChecked(false);
    views.FSingleView = false;
    TFormView &small = views.OpenViewWindow(solidPicture(20, 20, Qt::blue), "small");
    small.setOuterSize({200, 150});
    const QImage shown = small.Image1->viewport()->grab().toImage();
    EXPECT_EQ(shown.pixelColor(10, 10), QColor(Qt::blue));
    // (10, 10) lies inside the 20 x 20 picture and (100, 60) lies outside it, on the background.
    EXPECT_EQ(shown.pixelColor(100, 60), window);
}

} // namespace
