/*
 * Tests MessageService through MessageAnswerer, which answers queued replies in turn, then its
 * default, and records every box it is asked. While an ErrorsShownOnce lives, showError skips
 * texts it has already shown; plain show calls repeat.
 */
#include "tests/support/MessageAnswerer.h"

#include <gtest/gtest.h>

TEST(MessageService, AnswererAnswersInTurnThenWithDefault)
{
    ui::MessageService service;
    support::MessageAnswerer answerer(service, ui::IDNO);
    answerer.queue(ui::IDYES);
    EXPECT_EQ(service.show("削除しますか", "確認", ui::Buttons::YesNo), ui::IDYES);
    // The queue is spent, so this box gets the answerer's default, IDNO.
    EXPECT_EQ(service.show("もう一度", "確認", ui::Buttons::YesNo), ui::IDNO);
    ASSERT_EQ(answerer.asked().size(), 2);
    EXPECT_EQ(answerer.asked()[0].caption, "確認");
    EXPECT_EQ(answerer.texts(), QStringList({"削除しますか", "もう一度"}));
}

TEST(MessageService, WhileErrorsAreShownOnceARepeatedErrorIsNotShownAgain)
{
    ui::MessageService messages;
    support::MessageAnswerer answerer(messages);
    {
        const ui::ErrorsShownOnce once(messages);
        for (const char *text : {"file is not a database", "Table _List does not exist", "file is not a database"})
            messages.showError(text);
        messages.show("データベース該当なし");
        messages.show("データベース該当なし");
    }
    // After the scope ends, a text shown before appears again.
    messages.showError("file is not a database");
    EXPECT_EQ(answerer.texts(), QStringList({"file is not a database", "Table _List does not exist", "データベース該当なし",
                                             "データベース該当なし", "file is not a database"}));
}
