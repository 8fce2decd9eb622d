/*
 * Tests the kit control arrays for edits, labels, buttons and pictures. An array grows and shrinks
 * a list of child controls, names and places each new one, and accepts existing controls of a
 * fitting class. It passes every element's events to one handler together with the element and its
 * index. Each test builds an array on the fixture's shown window, drives it through SetNumOfArry,
 * AddCntrl, DeleteCntrl or the loading calls, then checks names, positions, parents, lifetimes or
 * a handler log. Shrinking frees elements only through deferred deletion, so tests that check
 * freeing flush DeferredDelete events themselves.
 */
#include "kit/ExtArr.h"
#include "kit/StdArr.h"

#include <QMimeData>
#include <QPointer>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using kit::TArButton;
using kit::TArEdit;
using kit::TArImage;
using kit::TArLabel;

// A shown window the arrays sit on, tall and wide enough that nothing wraps unless a test
// makes it.
class ArraysTest : public testing::Test {
protected:
    ArraysTest()
    {
        form.setObjectName("FormMain");
        form.resize(800, 800);
        // Shown so that element visibility, and the mouse, key and focus tests, act on a real
        // window.
        form.show();
    }

    // Object names of the elements in index order. It assumes GetCntrl returns an element for
    // every index below NumOfArry, so a null slot would crash it.
    static QStringList names(const kit::TArCntrl &array)
    {
        QStringList result;
        for (int i = 0; i < array.NumOfArry(); ++i)
            result << array.GetCntrl(i)->objectName();
        return result;
    }

    QWidget form;
};

TEST_F(ArraysTest, GrowingNamesPlacesAndParentsEachNewElement)
{
    TArEdit array(&form);
    array.setObjectName("ArEditKeyword");
    array.setDesignPosition(36, 108);
    array.SetNumOfArry(4);

    // Each name is the array's own name with a 1-based suffix.
    EXPECT_EQ(names(array), QStringList({"ArEditKeyword_1", "ArEditKeyword_2",
                                         "ArEditKeyword_3", "ArEditKeyword_4"}));
    // From the design position (36, 108), the first element sits 30 to the right on the same row,
    // and each next one sits 15 right and 30 down of the one before: x runs 66, 81, 96, 111 and y
    // runs 108, 138, 168, 198.
    const QPoint expected[] = {{66, 108}, {81, 138}, {96, 168}, {111, 198}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        kit::TRetEdit *element = array.GetCntrl(i);
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(element->pos(), expected[i]);
        EXPECT_EQ(element->parentWidget(), &form);
        EXPECT_TRUE(element->isVisible());
        EXPECT_EQ(array.IndexOfCntrl(element), i);
    }
    // Indexes just below and just past the range give null rather than failing.
    for (int index : {-1, 4})
        EXPECT_EQ(array.GetCntrl(index), nullptr) << index;
    // A control never added to the array has index -1.
    QLabel stranger(&form);
    EXPECT_EQ(array.IndexOfCntrl(&stranger), -1);

    // Names are given once, at creation.
    array.setObjectName("Renamed");
    // The existing four keep their names; only the fifth, made after the rename, takes the new
    // name.
    array.SetNumOfArry(5);
    EXPECT_EQ(names(array).first(), "ArEditKeyword_1");
    EXPECT_EQ(names(array).last(), "Renamed_5");
}

TEST_F(ArraysTest, AnElementThatWouldLeaveTheParentStartsAgainAtItsEdge)
{
    // Each case places one picture at last, adds it, then grows to two so that the second picture
    // is placed from the first.
    struct Case {
        const char *name;
        QSize parent;
        QPoint last;
        QPoint expected;
    } cases[] = {
        // A picture is 105 by 105: 300 < 180 + 30 + 105, 199 < 80 + 15 + 105.
        {"bottom", {800, 300}, {50, 180}, {65, 30}},
        {"right", {199, 800}, {80, 40}, {15, 70}},
        {"fits", {800, 800}, {50, 180}, {65, 210}},
    };
    // For bottom, 180 + 30 + 105 = 315 passes 300, so y starts again at 30 while x still steps to
    // 50 + 15 = 65. For right, 80 + 15 + 105 = 200 passes 199, so x starts again at 15 while y
    // steps to 40 + 30 = 70. For fits, both steps hold.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a parent of its own, so that parent's size alone sets the edges.
        QWidget parent(&form);
        parent.resize(c.parent);
        TArImage array(&parent);
        kit::TImage last(&parent);
        last.move(c.last);
        array.AddCntrl(&last);
        array.SetNumOfArry(2);
        EXPECT_EQ(array.GetCntrl(1)->pos(), c.expected);
    }
}

TEST_F(ArraysTest, ANameTakenInAnyCaseMovesTheSuffixOnAndTheNextElementStartsFromItsOwn)
{
    TArEdit array(&form);
    array.setObjectName("ArEditKeyword");
    array.SetNumOfArry(2);
    QLabel taken(&form);
    // The case differs from the array's name, and the name still counts as taken.
    taken.setObjectName("arEDITkeyword_3");

    // The third element meets the taken suffix 3 and moves on to 4. The fourth, whose own suffix 4
    // is now held, goes on to 5.
    array.SetNumOfArry(4);
    EXPECT_EQ(names(array), QStringList({"ArEditKeyword_1", "ArEditKeyword_2",
                                         "ArEditKeyword_4", "ArEditKeyword_5"}));
}

TEST_F(ArraysTest, ANameNoSuffixMendsIsRefusedAfterABoundedSearch)
{
    TArLabel array(&form);
    array.setObjectName("9Labels"); // no identifier, whatever its suffix
    EXPECT_THROW(
        {
            try {
                array.SetNumOfArry(1);
            } catch (const kit::EComponentError &error) {
                // The window holds the array and the new label: three tries.
                EXPECT_STREQ(error.what(), "'9Labels_3' is not a valid component name");
                throw;
            }
        },
        kit::EComponentError);
    // A failed growth leaves nothing behind, neither in the array nor under the window.
    EXPECT_EQ(array.NumOfArry(), 0);
    EXPECT_TRUE(form.findChildren<QLabel *>().isEmpty());
}

TEST_F(ArraysTest, AddingAControlOfAnUnrelatedClassIsRefused)
{
    TArImage array(&form);
    QPushButton button(&form);
    try {
        // A push button is neither a picture nor a label, so the picture array throws and keeps
        // nothing.
        array.AddCntrl(&button);
        ADD_FAILURE() << "accepted";
    } catch (const kit::EInvalidOperation &error) {
        // The message names the control by the kit's kind, TButton for a push button, not by its
        // Qt class.
        EXPECT_EQ(QString::fromUtf8(error.what()), "TButton オブジェクトは受け入れられません");
    }
    EXPECT_EQ(array.NumOfArry(), 0);
    // The refusal names each control by its kind.
    TArButton buttons(&form);
    QLabel plainLabel(&form);
    QLineEdit edit(&form);
    kit::TRetEdit retEdit(&form);
    // A plain QLineEdit and a TRetEdit are reported under different kinds, and a button array
    // refuses a plain label.
    const struct {
        kit::TArCntrl &array;
        QWidget &control;
        const char *text;
    } cases[] = {
        {buttons, plainLabel, "TLabel オブジェクトは受け入れられません"},
        {array, edit, "TEdit オブジェクトは受け入れられません"},
        {array, retEdit, "TRetEdit オブジェクトは受け入れられません"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_THROW(
            try { c.array.AddCntrl(&c.control); } catch (const kit::EInvalidOperation &error) {
                EXPECT_EQ(QString::fromUtf8(error.what()), c.text);
                throw;
            },
            kit::EInvalidOperation);
    }

    // A picture, and a plain label that a picture derives from, are taken.
    kit::TImage image(&form);
    QLabel label(&form);
    // AddCntrl returns the new position; for null it returns -1 without throwing.
    EXPECT_EQ(array.AddCntrl(&image), 0);
    EXPECT_EQ(array.AddCntrl(&label), 1);
    EXPECT_EQ(array.AddCntrl(nullptr), -1);
    EXPECT_EQ(array.NumOfArry(), 2);
    EXPECT_EQ(array.GetCntrl(0), &image);
    // The typed getter gives null where the stored control is not of the array's element class,
    // though that control still counts in NumOfArry.
    EXPECT_EQ(array.GetCntrl(1), nullptr) << "a label is not a picture";
}

TEST_F(ArraysTest, ShrinkingFreesTheLastElementsLastFirstOnceTheEventLoopIsBack)
{
    TArLabel array(&form);
    array.SetNumOfArry(4);
    QList<QPointer<QLabel>> elements;
    QStringList freed;
    for (int i = 0; i < 4; ++i) {
        QLabel *element = array.GetCntrl(i);
        elements << element;
        QObject::connect(element, &QObject::destroyed, [&freed, i] { freed << QString::number(i); });
    }

    // Shrinking hides and unparents the removed elements and leaves their deletion to the event
    // loop.
    array.SetNumOfArry(2);
    EXPECT_EQ(array.NumOfArry(), 2);
    for (int i : {2, 3}) {
        ASSERT_TRUE(elements[i]) << "deleted inside the call";
        EXPECT_FALSE(elements[i]->isVisible());
        EXPECT_EQ(elements[i]->parent(), nullptr);
    }
    // Flushing deferred deletions frees the removed elements, the last one first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(freed, QStringList({"3", "2"}));
    EXPECT_EQ(array.GetCntrl(1), elements[1]);

    array.SetNumOfArry(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(freed, QStringList({"3", "2", "1", "0"}));
}

TEST_F(ArraysTest, AnElementMayFreeItselfInItsOwnClick)
{
    TArLabel array(&form);
    array.SetNumOfArry(3);
    QStringList log;
    array.OnClick = [&](QObject *, int index) {
        log << QString("click %1").arg(index);
        // Shrinking to the clicked index removes the clicked label itself while its own click is
        // still being handled.
        array.SetNumOfArry(index);
    };
    array.OnMouseUp = [&](QObject *, int index, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
        log << QString("up %1").arg(index);
    };
    QPointer<QLabel> clicked = array.GetCntrl(1);
    QTest::mouseClick(clicked, Qt::LeftButton);
    // The click is raised before the mouse-up. The mouse-up still reaches the handler, but with
    // index -1 since the label has left the array.
    EXPECT_EQ(log, QStringList({"click 1", "up -1"}));
    EXPECT_EQ(array.NumOfArry(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The label is freed only once deferred deletions run, never inside its own event.
    EXPECT_FALSE(clicked);
}

TEST_F(ArraysTest, ADestroyedControlLeavesEveryPositionAtOnce)
{
    TArButton array(&form);
    array.SetNumOfArry(3);
    QPushButton *doomed = array.GetCntrl(1);
    QPushButton *last = array.GetCntrl(2);
    // The same button now sits at positions 1 and 3.
    array.AddCntrl(doomed);
    ASSERT_EQ(array.NumOfArry(), 4);

    // Destroying it clears both positions at once, so the last element moves from 2 to 1 and the
    // count drops from 4 to 2.
    delete doomed;
    EXPECT_EQ(array.NumOfArry(), 2);
    EXPECT_EQ(array.GetCntrl(1), last);
    EXPECT_EQ(array.GetCntrl(2), nullptr);
}

TEST_F(ArraysTest, AnArrayDestroyedBeforeItsElementsLeavesThemPlainControls)
{
    auto *array = new TArEdit(&form);
    array->SetNumOfArry(1);
    int typed = 0;
    array->OnKeyPress = [&](QObject *, int, QChar &) { ++typed; };
    array->OnChange = [&](QObject *, int) { ++typed; };
    QPointer<kit::TRetEdit> edit = array->GetCntrl(0);
    delete array;
    ASSERT_TRUE(edit) << "the window owns the elements";
    QTest::keyClick(edit, Qt::Key_A);
    EXPECT_EQ(edit->text(), "a");
    // Neither handler runs once the array is gone, while the key still reaches the edit's text.
    EXPECT_EQ(typed, 0);
}

TEST_F(ArraysTest, DeletingAnElementTakesItOutUnhookedAndLeavesTheControl)
{
    TArButton array(&form);
    array.SetNumOfArry(2);
    int clicks = 0;
    array.OnClick = [&](QObject *, int) { ++clicks; };
    QPushButton *first = array.GetCntrl(0);
    // Hooking an already hooked element does not hook it a second time.
    array.SetEvents(first);
    first->click();
    EXPECT_EQ(clicks, 1) << "hooked twice, raised once";
    array.DeleteCntrl(0);
    // An index past the end is ignored.
    array.DeleteCntrl(5);
    EXPECT_EQ(array.NumOfArry(), 1);
    // Deletion leaves the control on its window; it is only out of the array and without its
    // events.
    EXPECT_EQ(first->parentWidget(), &form);
    first->click();
    EXPECT_EQ(clicks, 1);
}

// Every event of an element reaches the array's handler with the element and its position.
TEST_F(ArraysTest, EachEventCarriesTheSenderAndItsIndex)
{
    TArEdit edits(&form);
    TArButton buttons(&form);
    TArLabel labels(&form);
    edits.SetNumOfArry(3);
    buttons.SetNumOfArry(4);
    labels.SetNumOfArry(3);
    QStringList log;
    QList<QObject *> senders;
    // notify(name) builds a handler that logs the event name and index and records the sender. It
    // captures name by value and the log and sender list by reference.
    const auto notify = [&](const char *name) {
        return [&, name](QObject *sender, int index) {
            log << QString("%1 %2").arg(name).arg(index);
            senders << sender;
        };
    };
    buttons.OnClick = notify("click");
    labels.OnClick = notify("click");
    labels.OnDblClick = notify("dblclick");
    edits.OnEnter = notify("enter");
    edits.OnExit = notify("exit");
    edits.OnChange = notify("change");
    labels.OnMouseDown = [&](QObject *sender, int index, Qt::MouseButton button,
                             Qt::KeyboardModifiers shift, int x, int y) {
        log << QString("down %1 %2 %3 %4,%5")
                   .arg(index).arg(int(button)).arg(int(shift)).arg(x).arg(y);
        senders << sender;
    };
    labels.OnMouseMove = [&](QObject *sender, int index, Qt::KeyboardModifiers, int x, int y) {
        log << QString("move %1 %2,%3").arg(index).arg(x).arg(y);
        senders << sender;
    };
    edits.OnKeyDown = [&](QObject *sender, int index, int &key, Qt::KeyboardModifiers) {
        log << QString("keydown %1 %2").arg(index).arg(key);
        senders << sender;
    };
    // Key-up shares the key-down handler, so one keystroke logs keydown on both sides of the
    // change.
    edits.OnKeyUp = edits.OnKeyDown;
    edits.OnDragDrop = [&](QObject *sender, int index, QObject *, int x, int y) {
        log << QString("drop %1 %2,%3").arg(index).arg(x).arg(y);
        senders << sender;
    };
    // Accepting every drag entry lets the drop case's enter event be taken, so its drop reaches
    // OnDragDrop.
    edits.OnDragOver = [](QObject *, int, QObject *, int, int, kit::TDragState, bool &accept) {
        accept = true;
    };
    QMimeData mime;
    mime.setText("dropped");

    // Each case lists the log it expects. In the label click, 1 is int(Qt::LeftButton) and
    // 33554432 is int(Qt::ShiftModifier). There is no mouse-up entry, since the labels have no
    // OnMouseUp here.
    struct Case {
        const char *name;
        QObject *element;
        std::function<void()> act;
        QStringList expected;
    } cases[] = {
        {"button click", buttons.GetCntrl(2), [&] { QTest::mouseClick(buttons.GetCntrl(2), Qt::LeftButton); },
         {"click 2"}},
        {"button from the keyboard", buttons.GetCntrl(0), [&] { buttons.GetCntrl(0)->click(); },
         {"click 0"}},
        {"label click", labels.GetCntrl(1),
         [&] { QTest::mouseClick(labels.GetCntrl(1), Qt::LeftButton, Qt::ShiftModifier, {3, 4}); },
         {"down 1 1 33554432 3,4", "click 1"}},
        {"label double click", labels.GetCntrl(2),
         [&] { QTest::mouseDClick(labels.GetCntrl(2), Qt::LeftButton, {}, {5, 6}); },
         {"dblclick 2", "down 2 1 0 5,6"}},
        {"label mouse move", labels.GetCntrl(0),
         [&] { QTest::mouseMove(labels.GetCntrl(0), {7, 8}); }, {"move 0 7,8"}},
        {"edit change", edits.GetCntrl(1), [&] { edits.GetCntrl(1)->setText("x"); },
         {"change 1"}},
        {"edit key", edits.GetCntrl(2), [&] { QTest::keyClick(edits.GetCntrl(2), Qt::Key_A); },
         {QString("keydown 2 %1").arg(int(Qt::Key_A)), "change 2",
          QString("keydown 2 %1").arg(int(Qt::Key_A))}},
        {"edit drop", edits.GetCntrl(0),
         [&] {
             // A drop reaches the element that took the drag's entry.
             QDragEnterEvent enter({9, 10}, Qt::CopyAction, &mime, Qt::LeftButton, {});
             QCoreApplication::sendEvent(edits.GetCntrl(0), &enter);
             QDropEvent drop({9, 10}, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
             QCoreApplication::sendEvent(edits.GetCntrl(0), &drop);
             EXPECT_TRUE(drop.isAccepted());
             EXPECT_EQ(edits.GetCntrl(0)->text(), "") << "the handler took the drop";
         },
         {"drop 0 9,10"}},
    };
    for (Case &c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        senders.clear();
        c.act();
        // Pressing elsewhere moves the pointer there first; moves count only where tested.
        const bool moves = c.expected.first().startsWith("move");
        EXPECT_EQ(moves ? log : log.filter(QRegularExpression("^(?!move)")), c.expected);
        // Every event of a case must carry the element the case acted on.
        for (QObject *sender : std::as_const(senders))
            EXPECT_EQ(sender, c.element);
    }

    // Focus events need an active window. Moving focus from element 0 to element 1 gives enter,
    // exit and enter, in that order.
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    log.clear();
    edits.GetCntrl(0)->setFocus();
    edits.GetCntrl(1)->setFocus();
    EXPECT_EQ(log, QStringList({"enter 0", "exit 0", "enter 1"}));
}

// Reference parameters written by the array's handler are what the element goes on with.
TEST_F(ArraysTest, AHandlerWritingAReferenceChangesTheElementsOwnResult)
{
    TArEdit array(&form);
    array.SetNumOfArry(2);
    kit::TRetEdit *edit = array.GetCntrl(1);

    array.OnKeyPress = [](QObject *, int index, QChar &key) {
        // Only element 1's 'a' is rewritten, so the edit types 'b'.
        if (index == 1 && key == u'a')
            key = u'b';
    };
    QTest::keyClick(edit, Qt::Key_A);
    EXPECT_EQ(edit->text(), "b");

    // Setting the key to 0 in key-down keeps C from typing, so the text stays "b".
    array.OnKeyDown = [](QObject *, int, int &key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_C)
            key = 0;
    };
    QTest::keyClick(edit, Qt::Key_C);
    EXPECT_EQ(edit->text(), "b");

    QMimeData mime;
    mime.setText("dropped");
    // Whatever the handler writes to Accept decides whether the drag-enter event ends up accepted.
    for (bool accept : {true, false}) {
        SCOPED_TRACE(accept);
        array.OnDragOver = [&](QObject *sender, int index, QObject *, int x, int y,
                               kit::TDragState state, bool &Accept) {
            EXPECT_EQ(sender, edit);
            EXPECT_EQ(index, 1);
            EXPECT_EQ(QPoint(x, y), QPoint(4, 5));
            // An entering drag reaches the handler as dsDragEnter at the entry point.
            EXPECT_EQ(state, kit::TDragState::dsDragEnter);
            Accept = accept;
        };
        QDragEnterEvent enter({4, 5}, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(edit, &enter);
        EXPECT_EQ(enter.isAccepted(), accept);
    }
}

TEST_F(ArraysTest, MovingArryParentMovesTheElementsOfItsWindow)
{
    TArLabel array(&form);
    array.SetNumOfArry(2);
    QWidget panel(&form);
    QWidget elsewhere;
    // A control on another window, added to the array.
    QLabel foreign(&elsewhere);
    array.AddCntrl(&foreign);

    // Only elements on the array's window move to the panel; the foreign one stays where it is.
    array.SetArryParent(&panel);
    EXPECT_EQ(array.GetCntrl(0)->parentWidget(), &panel);
    EXPECT_EQ(array.GetCntrl(1)->parentWidget(), &panel);
    EXPECT_EQ(foreign.parentWidget(), &elsewhere);
    // Elements made afterwards are parented to the panel.
    array.SetNumOfArry(4);
    EXPECT_EQ(array.GetCntrl(3)->parentWidget(), &panel);
}

// A stored array's elements come as names; those made later are hooked by the array itself.
TEST_F(ArraysTest, ALoadedArrayHooksItsElementsOnceTheyExist)
{
    QLabel present(&form);
    present.setObjectName("Shown_1");
    auto *array = new TArLabel(&form);
    QStringList log;
    array->OnClick = [&](QObject *sender, int index) {
        log << QString("%1 %2").arg(sender->objectName()).arg(index);
    };
    array->BeginLoading();
    array->SetNumOfArryLoading(2);
    // References match existing names without regard to case, so "shown_1" finds "Shown_1".
    array->AddCntrlReference("shown_1");
    array->AddCntrlReference("Late_2");
    array->Loaded();
    // The count is the loaded count even while a reference is still unresolved; that slot reads
    // null.
    EXPECT_EQ(array->NumOfArry(), 2);
    EXPECT_EQ(array->GetCntrl(0), &present);
    EXPECT_EQ(array->GetCntrl(1), nullptr);

    QLabel late(&form);
    late.setObjectName("Late_2");
    // A control named later is picked up with no further call, within a second of event-loop time.
    ASSERT_TRUE(QTest::qWaitFor([&] { return array->GetCntrl(1) == &late; }, 1000));
    QTest::mouseClick(&late, Qt::LeftButton);
    QTest::mouseClick(&present, Qt::LeftButton);
    // Each label reaches the handler with its own index, whether it was found late or present from
    // the start.
    EXPECT_EQ(log, QStringList({"Late_2 1", "Shown_1 0"}));

    // One that is destroyed while it waits is never reached again.
    auto *waiting = new TArLabel(&form);
    waiting->BeginLoading();
    waiting->SetNumOfArryLoading(1);
    waiting->AddCntrlReference("Never_1");
    waiting->Loaded();
    delete waiting;
    // The event loop runs on after the waiting array is gone, and nothing may reach it.
    QTest::qWait(150);
    delete array;
}

} // namespace
