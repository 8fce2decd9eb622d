/*
 * Tests the confirming button. On a click it asks its DisplayMsg through a message service when
 * that text is not empty, then raises OnClick, then the event that matches the answer.
 * support::MessageAnswerer queues the replies the service gives and records each message asked.
 * This lets the tests check both what the box showed and which events ran with which sender. The
 * fixture hooks all nine events to one log; the free tests build their own button where the
 * fixture's hooks would get in the way.
 */
#include "kit/MsgBtn.h"
#include "tests/support/MessageAnswerer.h"

#include <QStringList>
#include <QTest>
#include <optional>
#include <gtest/gtest.h>

namespace {

// A confirming button whose every event writes its name, and the sender it was given, to a log.
class MsgBitBtnTest : public testing::Test {
protected:
    MsgBitBtnTest()
    {
        // Pointers to the nine event members let one loop give each the same logging handler,
        // differing only in the name logged.
        const std::pair<kit::TMsgBitBtn::NotifyEvent *, QString> events[] = {
            {&button.OnClick, "Click"},         {&button.OnAbortClick, "Abort"},
            {&button.OnAllClick, "All"},        {&button.OnCancelClick, "Cancel"},
            {&button.OnIgnoreClick, "Ignore"},  {&button.OnNoClick, "No"},
            {&button.OnOkClick, "Ok"},          {&button.OnRetryClick, "Retry"},
            {&button.OnYesClick, "Yes"},
        };
        for (const auto &[event, name] : events)
            *event = [this, name](QObject *sender) {
                log << name;
                senders.append(sender);
            };
    }

    ui::MessageService messages;
    support::MessageAnswerer answerer{messages};
    kit::TMsgBitBtn button{messages};
    QStringList log;
    QList<QObject *> senders;
};

TEST_F(MsgBitBtnTest, EachAnswerRaisesItsOwnEventAfterOnClick)
{
    // Each standard answer raises OnClick and then its own event, and mrAll raises OnAllClick.
    // mrNone, and values that match no answer such as 9 and -1, raise OnClick alone.
    struct Case {
        int answer;
        QStringList raised;
    } cases[] = {
        {ui::IDOK, {"Click", "Ok"}},         {ui::IDCANCEL, {"Click", "Cancel"}},
        {ui::IDABORT, {"Click", "Abort"}},   {ui::IDRETRY, {"Click", "Retry"}},
        {ui::IDIGNORE, {"Click", "Ignore"}}, {ui::IDYES, {"Click", "Yes"}},
        {ui::IDNO, {"Click", "No"}},         {kit::mrAll, {"Click", "All"}},
        {ui::mrNone, {"Click"}},             {9, {"Click"}},
        {-1, {"Click"}},
    };
    button.setDisplayMsg("レコード削除 ＯＫ？");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer);
        log.clear();
        senders.clear();
        answerer.queue(c.answer);
        button.click();
        EXPECT_EQ(log, c.raised);
        // Every raised event carries the button itself as sender.
        EXPECT_EQ(senders, QList<QObject *>(c.raised.size(), &button));
    }
}

TEST_F(MsgBitBtnTest, AsksBeforeOnClick)
{
    qsizetype askedAtClick = -1;
    button.OnClick = [&](QObject *) { askedAtClick = answerer.asked().size(); };
    button.setDisplayMsg("ファイル削除ＯＫ？");
    button.click();
    // One message was already asked when OnClick ran, so the question comes before OnClick, even
    // though OnClick is logged before the answer's event.
    EXPECT_EQ(askedAtClick, 1);
}

TEST(MsgBitBtn, AsksDisplayMsgInTheBoxOfItsKindWithItsButtons)
{
    struct Case {
        const char *name;
        std::optional<kit::TMsgDlgType> type; // unset: as constructed
        std::optional<ui::Buttons> buttons;
        QString caption;
        ui::Buttons shown;
        ui::Icon icon;
    } cases[] = {
        {"defaults", {}, {}, "確認", ui::Buttons::OkCancel, ui::Icon::Question},
        {"warning", kit::TMsgDlgType::mtWarning, ui::Buttons::YesNo, "警告", ui::Buttons::YesNo,
         ui::Icon::Warning},
        {"custom", kit::TMsgDlgType::mtCustom, ui::Buttons::Ok, "", ui::Buttons::Ok,
         ui::Icon::None},
    };
    ui::MessageService messages;
    support::MessageAnswerer answerer(messages);
    // With nothing set, the button shows the question box with OK and Cancel. A custom type shows
    // no icon and an empty caption. Chosen buttons are passed on as set.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        kit::TMsgBitBtn button(messages);
        if (c.type)
            button.setMsgDlgType(*c.type);
        if (c.buttons)
            button.setVisibleButtons(*c.buttons);
        button.setDisplayMsg("データベース削除 ＯＫ？");
        // Cleared so that the one message checked belongs to this case's button.
        answerer.clear();
        button.click();
        ASSERT_EQ(answerer.asked().size(), 1);
        const ui::Message &asked = answerer.asked().front();
        EXPECT_EQ(asked.text, "データベース削除 ＯＫ？");
        EXPECT_EQ(asked.caption, c.caption);
        EXPECT_EQ(asked.buttons, c.shown);
        EXPECT_EQ(asked.icon, c.icon);
    }
}

TEST_F(MsgBitBtnTest, EmptyDisplayMsgAsksNothingAndRaisesOnlyOnClick)
{
    // A real mouse click with no message set goes straight to OnClick.
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_TRUE(answerer.asked().isEmpty());
    EXPECT_EQ(log, QStringList{"Click"});
}

TEST(MsgBitBtn, UnassignedEventsAreSkipped)
{
    ui::MessageService messages;
    support::MessageAnswerer answerer(messages);
    kit::TMsgBitBtn button(messages);
    button.setDisplayMsg("ファイル削除ＯＫ？");
    button.click(); // nothing assigned: the box still asks, and nothing else happens

    int deletions = 0;
    button.OnOkClick = [&](QObject *) { ++deletions; };
    answerer.queue(ui::IDCANCEL);
    // A Cancel answer leaves OnOkClick unraised.
    button.click();
    EXPECT_EQ(deletions, 0);
    // With the queue now empty, the answerer's reply is expected to raise OnOkClick.
    button.click();
    EXPECT_EQ(deletions, 1);
    // Each of the three clicks asked the same text, whether or not an event was assigned.
    EXPECT_EQ(answerer.texts(), QStringList(3, "ファイル削除ＯＫ？"));
}

} // namespace
