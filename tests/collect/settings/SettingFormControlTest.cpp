// The settings window's handlers: the proxy of the seven HTTP controls, the groups that follow
// their check boxes, the checked edits, the folder and database buttons, and closing.

#include "tests/collect/settings/SettingFormFixture.h"

#include "tests/support/TempHome.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QApplication>
#include <QKeyEvent>

namespace collect::test {
namespace {

using SettingFormControlTest = SettingFormFixture;

// Keys as a user presses them, so validators and length limits apply.
void press(QWidget *widget, int key, const QString &text = {})
{
    // sendEvent delivers the event synchronously, so the edit's text has already changed when
    // press returns.
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &event);
}

void type(QWidget *widget, const QString &text)
{
    // Each character is its own key press with key 0 and the character as text, so a validator or
    // mask can refuse one character and keep the rest.
    for (const QChar c : text)
        press(widget, 0, c);
}

// Every one of the seven controls has this proxy configuration.
void expectProxies(const std::array<http::HttpControl, 7> &controls, bool enabled,
                   const QString &address, int port)
{
    // The loop checks every control instead of stopping at the first mismatch; the trace names the
    // index, so a failure shows which of the seven differs.
    for (size_t i = 0; i < controls.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "HTTP" << i);
        EXPECT_EQ(controls[i].ProxyEnabled(), enabled);
        EXPECT_EQ(controls[i].ProxyAddress(), address);
        EXPECT_EQ(controls[i].ProxyPort(), port);
    }
}

// qobject_cast gives null when the named widget is not a QPushButton; control() has already failed
// the test if no widget has that name.
void click(const TFormSetting &form, const char *button)
{
    qobject_cast<QPushButton *>(control(form, QString::fromUtf8(button)))->click();
}

// With CheckProxy stored as "1", the stored proxy reaches the controls while the form is built.
// After that, a click on the box changes only UseProxy and whether the proxy edits are shown. The
// controls follow only when Button6 is clicked, and no message box appears at any step.
TEST_F(SettingFormControlTest, ApplyProxyReachesAllSevenControlsOnlyWhenAsked)
{
    store({{"fmSetting.CheckProxy", "1"},
           {"fmSetting.IPAddress", "proxy.test"},
           {"fmSetting.Port", "8080"}});
    const auto form = makeForm();
    EXPECT_TRUE(form->UseProxy());
    expectProxies(http_, true, "proxy.test", 8080);

    // The check box moves UseProxy at once, the controls only on "更新(&U)".
    form->CheckProxy()->click();
    EXPECT_FALSE(form->UseProxy());
    EXPECT_TRUE(control(*form, "EditPort")->isHidden());
    expectProxies(http_, true, "proxy.test", 8080);
    // Applying with the box off clears only the enabled flag: the address and port stay as they
    // were.
    click(*form, "Button6");
    EXPECT_EQ(statusText(*form), QStringLiteral("プロキシ設定完了"));
    expectProxies(http_, false, "proxy.test", 8080);

    form->CheckProxy()->click();
    EXPECT_TRUE(form->UseProxy());
    EXPECT_FALSE(control(*form, "EditPort")->isHidden());
    // A port typed after the box is switched back on is taken at the next apply, so the controls
    // go from 8080 to 80.
    qobject_cast<QLineEdit *>(control(*form, "EditPort"))->setText("80");
    click(*form, "Button6");
    expectProxies(http_, true, "proxy.test", 80);
    EXPECT_TRUE(answerer_.asked().isEmpty());
}

// Each port text is refused: "8o" is not a number, "" is empty, 70000 is too large and 0 is too
// small.
TEST_F(SettingFormControlTest, ABadPortIsShownAndChangesNoControl)
{
    for (const char *port : {"8o", "", "70000", "0"}) {
        SCOPED_TRACE(port);
        answerer_.clear();
        // Before each round the controls are set to a known old proxy, so any change made by the
        // new form would show.
        for (http::HttpControl &http : http_) {
            http.setProxyEnabled(false);
            http.setProxyAddress("old.test");
            http.setProxyPort(3128);
        }
        store({{"fmSetting.CheckProxy", "1"},
               {"fmSetting.IPAddress", "new.test"},
               {"fmSetting.Port", port}});

        // At start-up the window still comes up with every value loaded.
        const auto form = makeForm();
        // A bad port keeps the whole set from being applied: the enabled flag and the address keep
        // their old values as well, not only the port.
        expectProxies(http_, false, "old.test", 3128);
        // Start-up shows exactly one error box, and its text quotes the stored port.
        ASSERT_EQ(answerer_.asked().size(), 1);
        EXPECT_EQ(answerer_.asked()[0].icon, ui::Icon::Error);
        EXPECT_TRUE(answerer_.asked()[0].text.contains(QString::fromUtf8(port)));
        // Loading goes on past the bad port: the default picture folder still shows, and the proxy
        // box stays on.
        EXPECT_EQ(form->EditDirectory()->text(), QDir::homePath() + "/Pictures/Lumadex");
        EXPECT_TRUE(form->UseProxy());

        // Applying again shows a second error box, writes no status text and leaves the controls
        // untouched.
        click(*form, "Button6");
        EXPECT_EQ(answerer_.asked().size(), 2);
        EXPECT_TRUE(statusText(*form).isEmpty());
        expectProxies(http_, false, "old.test", 3128);
    }
}

// Each box is clicked twice from its starting state, so every dependent is checked once shown and
// once hidden, whichever way the box began. CheckProxy starts off and ends off after its two
// clicks, which the last check confirms through UseProxy.
TEST_F(SettingFormControlTest, DependentControlsShowExactlyWhileTheirBoxIsOn)
{
    const auto form = makeForm();
    const struct Case {
        const char *box;
        std::initializer_list<const char *> dependents;
    } cases[] = {
        {"CheckGaibu", {"CheckLinkMax", "EditLinkMax"}},
        {"CheckFileSave", {"GroupDirectory"}},
        {"CheckDBSave", {"GroupDB"}},
        {"CheckProxy", {"LabelIP", "LabelPort", "EditIPAddress", "EditPort"}},
        {"CheckSize", {"GroupSize"}},
        {"CheckHiritsu", {"GroupHiritsu"}},
    };
    for (const Case &c : cases) {
        auto *box = qobject_cast<QCheckBox *>(control(*form, QString::fromUtf8(c.box)));
        for (int turn = 0; turn < 2; ++turn) {
            box->click();
            for (const char *dependent : c.dependents) {
                SCOPED_TRACE(testing::Message() << c.box << " -> " << dependent);
                EXPECT_EQ(!control(*form, QString::fromUtf8(dependent))->isHidden(),
                          box->isChecked());
            }
        }
    }
    EXPECT_FALSE(form->UseProxy());
}

TEST_F(SettingFormControlTest, CheckedEditsAndMasksKeepTheirTextsInShape)
{
    const auto form = makeForm();
    // Emptying EditMinSize brings back 5, and a refused "x" in an emptied EditMaxSize brings back
    // 120. In EditHiritsu the mask drops "a" and stops after three characters, which gives "12 ".
    // EditHeight stops after four characters, and EditMaxURL takes any text.
    const struct Case {
        const char *edit;
        const char *typed;
        QString result;
    } cases[] = {
        {"EditMinSize", nullptr, "5"},   // cleared
        {"EditMaxSize", "x", "120"},
        {"EditLinkMax", "a", ""},
        {"EditLinkMax", "12", "12"},
        {"EditHiritsu", "1a2 34", "12 "},
        {"EditHeight", "98765", "9876"},
        {"EditMaxURL", "x", "x"},        // not checked while edited
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.edit << " <- " << (c.typed ? c.typed : "cleared"));
        auto *edit = qobject_cast<QLineEdit *>(control(*form, QString::fromUtf8(c.edit)));
        // selectAll followed by Backspace goes through the same key path as typing, so the edit
        // reacts to being emptied, which a call to setText might not trigger.
        edit->selectAll();
        press(edit, Qt::Key_Backspace);
        if (c.typed)
            type(edit, QString::fromUtf8(c.typed));
        EXPECT_EQ(edit->text(), c.result);
    }

    // The label follows the scroll bar's value at once.
    form->ScrollSpeed()->setValue(2);
    EXPECT_EQ(shown(control(*form, "LabelSpeed")), "2");
}

// Button7 creates the folder named in EditDirectory. An empty name gets a message box and no
// status. The last level is created only when its parent exists and it does not exist yet;
// otherwise the status reports failure.
TEST_F(SettingFormControlTest, CreatesThePictureFolderOneLevelDeep)
{
    const support::ScratchDir scratch;
    // "there" exists before the click, so creating it must fail.
    QDir(scratch.path()).mkdir("there");
    const auto form = makeForm();
    const struct Case {
        QString folder;
        QString box;
        QString status;
    } cases[] = {
        {"", "ディレクトリを指定してください", ""},
        {scratch.file("new"), "", "ディレクトリ作成完了"},
        {scratch.file("there"), "", "ディレクトリ作成失敗"},
        {scratch.file("missing/child"), "", "ディレクトリ作成失敗"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        answerer_.clear();
        form->EditDirectory()->setText(c.folder);
        click(*form, "Button7");
        // The texts joined with "|" give "" when no box was shown, so each case checks the box
        // text and the status together.
        EXPECT_EQ(answerer_.texts().join("|"), c.box);
        EXPECT_EQ(statusText(*form), c.status);
    }
    // Only "new" was created; the nested case did not leave its missing parent behind.
    EXPECT_TRUE(QDir(scratch.file("new")).exists());
    EXPECT_FALSE(QDir(scratch.file("missing")).exists());
}

// With no hooks set, Button3 and Button5 do nothing. OnSelectFolder serves both Button3, which
// fills EditStart, and Button4, which fills EditDirectory; an empty optional stands for a
// cancelled choice and leaves the edit unchanged.
TEST_F(SettingFormControlTest, FolderAndDatabaseButtonsRunTheirHooks)
{
    const auto form = makeForm();
    const QString start = form->EditStart()->text();
    click(*form, "Button3");   // no chooser connected yet: nothing happens
    click(*form, "Button5");
    EXPECT_EQ(form->EditStart()->text(), start);

    std::optional<QString> choice = "/chosen/start";
    // The lambda holds choice by reference, so changing choice alters what the next click receives
    // without setting the hook again.
    form->OnSelectFolder = [&choice] { return choice; };
    click(*form, "Button3");
    EXPECT_EQ(form->EditStart()->text(), "/chosen/start");
    choice = "/chosen/pictures";
    click(*form, "Button4");
    EXPECT_EQ(form->EditDirectory()->text(), "/chosen/pictures");
    choice.reset();   // cancelled
    click(*form, "Button4");
    EXPECT_EQ(form->EditDirectory()->text(), "/chosen/pictures");

    int databaseChoices = 0;
    form->OnChooseDatabase = [&databaseChoices] { ++databaseChoices; };
    click(*form, "Button5");
    EXPECT_EQ(databaseChoices, 1);
}

// Triggering Close1 hides the window and writes the settings, so the scroll value 6 is in the
// store right afterwards.
TEST_F(SettingFormControlTest, CloseMenuItemHidesTheWindowAndSaves)
{
    const auto form = makeForm();
    form->show();
    form->ScrollSpeed()->setValue(6);
    form->findChild<QAction *>("Close1")->trigger();
    EXPECT_TRUE(form->isHidden());
    EXPECT_EQ(stored("fmSetting.Speed"), "6");
}

} // namespace
} // namespace collect::test
