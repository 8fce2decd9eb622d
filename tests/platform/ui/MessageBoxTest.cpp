#include "tests/support/MessageAnswerer.h"

#include <gtest/gtest.h>

TEST(MessageService, AnswererAnswersInTurnThenWithDefault)
{
    ui::MessageService service;
    support::MessageAnswerer answerer(service, ui::IDNO);
    answerer.queue(ui::IDYES);
    EXPECT_EQ(service.show("削除しますか", "確認", ui::Buttons::YesNo), ui::IDYES);
    EXPECT_EQ(service.show("もう一度", "確認", ui::Buttons::YesNo), ui::IDNO);
    ASSERT_EQ(answerer.asked().size(), 2);
    EXPECT_EQ(answerer.asked()[0].caption, "確認");
    EXPECT_EQ(answerer.texts(), QStringList({"削除しますか", "もう一度"}));
}
