/*
 * Tests the kit's edit that turns Return and keypad Enter into a move to the next control in tab
 * order. It swallows the key, so neither returnPressed nor a dialog's default button fires. The
 * fixture's tab order differs from creation order, so reaching the third edit shows that the tab
 * chain is followed. OnKeyPress sees each typed character first and may rewrite it, and the
 * character it leaves decides whether focus moves. Ctrl, a cleared ReturnNext, or an edit alone in
 * its window fall back to other behaviour.
 */
#include "kit/RetEdit.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A dialog whose tab order runs edit -> third -> second, against the order of creation, with a
// default button that a plain edit's Enter would press.
class RetEditTest : public testing::Test {
protected:
    RetEditTest()
    {
        auto *layout = new QVBoxLayout(&dialog);
        for (QWidget *widget : {static_cast<QWidget *>(edit), static_cast<QWidget *>(second),
                                static_cast<QWidget *>(third), static_cast<QWidget *>(okButton)})
            layout->addWidget(widget);
        QWidget::setTabOrder(edit, third);
        QWidget::setTabOrder(third, second);
        okButton->setDefault(true);
        QObject::connect(okButton, &QPushButton::clicked, [this] { ++defaultPressed; });
        dialog.show();
        dialog.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        // Focus is set only after the window is active, since focus does not settle in an inactive
        // window.
        edit->setFocus();
        EXPECT_TRUE(edit->hasFocus());
    }

    QDialog dialog;
    kit::TRetEdit *edit = new kit::TRetEdit(&dialog);
    QLineEdit *second = new QLineEdit(&dialog);
    QLineEdit *third = new QLineEdit(&dialog);
    QPushButton *okButton = new QPushButton("OK", &dialog);
    // Counts the edit's returnPressed signals over the whole test.
    QSignalSpy returnPressed{edit, &QLineEdit::returnPressed};
    int defaultPressed = 0;
};

TEST_F(RetEditTest, EnterMovesToTheNextControlInTabOrderAndIsConsumed)
{
    struct Case {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } cases[] = {
        {"Return", Qt::Key_Return, Qt::NoModifier},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier},
        {"Shift+Return", Qt::Key_Return, Qt::ShiftModifier},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        edit->setFocus();
        // Text is set in each case to show that Enter neither clears nor adds to it.
        edit->setText("犬");
        QTest::keyClick(edit, c.key, c.modifiers);
        EXPECT_TRUE(third->hasFocus());
        EXPECT_EQ(edit->text(), "犬");
        EXPECT_EQ(returnPressed.count(), 0);
        EXPECT_EQ(defaultPressed, 0);
    }
}

TEST_F(RetEditTest, EnterWithCtrlIsAPlainEditsEnter)
{
    // With Ctrl held, Return is not moved on: it stays in the edit and raises returnPressed.
    QTest::keyClick(edit, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(returnPressed.count(), 1);
}

TEST_F(RetEditTest, WithoutReturnNextEnterActsAsInAPlainEdit)
{
    // With ReturnNext off, Return both raises returnPressed and presses the dialog's default
    // button.
    edit->setReturnNext(false);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(returnPressed.count(), 1);
    EXPECT_EQ(defaultPressed, 1);
}

TEST_F(RetEditTest, OtherKeysTypeAndPassOnKeyPressFirst)
{
    QString seen;
    edit->OnKeyPress = [&](QObject *sender, QChar &key) {
        EXPECT_EQ(sender, edit);
        seen += key;
    };
    QTest::keyClicks(edit, "cat");
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_Left);
    QTest::keyClick(edit, 'o');
    EXPECT_EQ(edit->text(), "coa");
    // Backspace reaches OnKeyPress as '\b', while the Left arrow, which has no text, does not. So
    // "cat" loses its t, the cursor moves left past a, and 'o' goes in before it, giving "coa".
    EXPECT_EQ(seen, QString("cat\bo"));
    EXPECT_TRUE(edit->hasFocus());
}

TEST_F(RetEditTest, FocusFollowsTheCharacterThatOnKeyPressLeaves)
{
    struct Case {
        const char *name;
        char from, to;
        Qt::Key pressed;
        bool movesOn;
        QString text;
    } cases[] = {
        {"Enter dropped", '\r', '\0', Qt::Key_Return, false, ""},
        {"letter made Enter", 'x', '\r', Qt::Key_X, true, ""},
        {"Enter made a letter", '\r', 'y', Qt::Key_Return, false, "y"},
        {"letter changed", 'a', 'b', Qt::Key_A, false, "b"},
        {"letter dropped", 'a', '\0', Qt::Key_A, false, ""},
    };
    // A key rewritten to '\0' types nothing and stays. A key left as '\r' moves focus, whatever
    // was pressed. Any other character is typed, and focus stays.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        edit->setFocus();
        edit->clear();
        edit->OnKeyPress = [&c](QObject *, QChar &key) {
            if (key == QChar(c.from))
                key = QChar(c.to);
        };
        QTest::keyClick(edit, c.pressed);
        EXPECT_EQ(third->hasFocus(), c.movesOn);
        EXPECT_EQ(edit->hasFocus(), !c.movesOn);
        EXPECT_EQ(edit->text(), c.text);
        EXPECT_EQ(returnPressed.count(), 0);
        EXPECT_EQ(defaultPressed, 0);
    }
}

TEST(RetEdit, EnterInAnEditThatIsItsOwnWindowDoesNothing)
{
    kit::TRetEdit edit;
    QSignalSpy returnPressed(&edit, &QLineEdit::returnPressed);
    edit.setText("猫");
    edit.show();
    edit.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&edit));
    edit.setFocus();
    edit.deselect();
    // With no other control to go to, Return leaves the text, the selection and the focus alone
    // and raises no returnPressed.
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(edit.text(), "猫");
    EXPECT_FALSE(edit.hasSelectedText());
    EXPECT_TRUE(edit.hasFocus());
    EXPECT_EQ(returnPressed.count(), 0);
}

} // namespace
