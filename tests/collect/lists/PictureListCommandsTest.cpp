/*
 * Runs each bulk command of PictureListCommands over the same six-row picture list and compares
 * every row's No, Mode, Comment and mark afterwards. SetUp writes one row per entry of kRows and
 * marks the marked ones through ToggleMark. The commands object gets a predicate that reports only
 * No 2 as held by a channel.
 */
#include "collect/lists/PictureListCommands.h"

#include "collect/lists/CrawlTables.h"
#include "tests/support/ListsFixture.h"

namespace collect {
namespace {

using core::kMark;

// A picture list with a row in every mode, two of them started: No 2 is held by a channel, No 3
// was left started by an earlier program.
struct Row {
    int no;
    core::LinkMode mode;
    bool marked;
};
constexpr Row kRows[] = {
    {1, core::mdNotVisited, false}, {2, core::mdStarted, true}, {3, core::mdStarted, true},
    {4, core::mdError, false},      {5, core::mdEnded, true},   {6, core::mdRegistered, true},
};
constexpr int kHeldRow = 2;

struct Case {
    const char *command;
    void (PictureListCommands::*run)();
    QStringList expected; // No|Mode|Comment|印
};

// Lets gtest print a case by its command name.
void PrintTo(const Case &c, std::ostream *out) { *out << c.command; }

class PictureListCommandsTest : public ListsTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override
    {
        ListsTest::SetUp();
        for (const Row &row : kRows) {
            const QByteArray url = "http://pics.example/" + QByteArray::number(row.no) + ".jpg";
            ASSERT_TRUE(writers.WritePictureRecord("pics.example", url, opInsert, row.mode));
        }
        db::Table &grid = dm3.TaLinkImg;
        // Walks the grid, using No - 1 as the index into kRows, and toggles the mark on each
        // marked row.
        for (grid.First(); !grid.Eof(); grid.Next())
            if (kRows[grid.FieldByName(kNoField).AsInteger() - 1].marked)
                dm3.ToggleMark(grid);
    }

    PictureListCommands commands{dm3, words, [](int no) { return no == kHeldRow; }};
};

TEST_P(PictureListCommandsTest, ChangesEveryRowButTheOneAChannelHolds)
{
    (commands.*GetParam().run)();
    EXPECT_EQ(rows("_LinkIMG.db", {kNoField, kModeField, kCommentField, core::kMarkField}), GetParam().expected);
    expectNoPendingRow();
}

// Reset and Unmark set every row but No 2 back to mode 0 with '----'. Reset keeps the marks, while
// Unmark clears them on every row, No 2 included. MarkAll marks every row and leaves the modes
// alone. Each instance is named by its command.
INSTANTIATE_TEST_SUITE_P(
    , PictureListCommandsTest,
    ::testing::Values(
        Case{"Reset", &PictureListCommands::ResetModes,
             {"1|0|----|", "2|1|開始|" + kMark, "3|0|----|" + kMark, "4|0|----|", "5|0|----|" + kMark,
              "6|0|----|" + kMark}},
        Case{"Unmark", &PictureListCommands::UnmarkAll,
             {"1|0|----|", "2|1|開始|", "3|0|----|", "4|0|----|", "5|0|----|", "6|0|----|"}},
        Case{"MarkAll", &PictureListCommands::MarkAll,
             {"1|0|----|" + kMark, "2|1|開始|" + kMark, "3|1|開始|" + kMark, "4|2|エラー|" + kMark,
              "5|3|終了|" + kMark, "6|4|登録済|" + kMark}}),
    [](const auto &info) { return std::string(info.param.command); });

} // namespace
} // namespace collect
