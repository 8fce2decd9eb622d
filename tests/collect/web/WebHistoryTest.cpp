// The web view's address history and how a fetched page's source is read, without a window.

#include "collect/web/PageSource.h"
#include "collect/web/UrlHistory.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <optional>

namespace collect {
namespace {

// One scenario: the addresses visited in order, then the expected entries, current index and
// neighbours. An index of -1 means there is no current entry, and nullopt means there is nowhere
// to go.
struct HistoryCase {
    const char *name;
    QStringList visits;
    QStringList entries;
    int index;
    std::optional<QString> previous;
    std::optional<QString> next;
};

TEST(UrlHistory, VisitsMoveTheCurrentEntryOrCutTheHistoryBeforeANewOne)
{
    const HistoryCase cases[] = {
        {"empty", {}, {}, -1, std::nullopt, std::nullopt},
        {"one", {"a"}, {"a"}, 0, std::nullopt, std::nullopt},
        {"visited in order", {"a", "b", "c"}, {"a", "b", "c"}, 2, "b", std::nullopt},
        {"back", {"a", "b", "c", "b"}, {"a", "b", "c"}, 1, "a", "c"},
        {"back to the first", {"a", "b", "c", "a"}, {"a", "b", "c"}, 0, std::nullopt, "b"},
        {"forward again", {"a", "b", "c", "a", "b"}, {"a", "b", "c"}, 1, "a", "c"},
        {"the same address twice", {"a", "a"}, {"a"}, 0, std::nullopt, std::nullopt},
        // A new address while back drops the current entry too, not only those after it.
        {"new address while back", {"a", "b", "c", "b", "d"}, {"a", "d"}, 1, "a", std::nullopt},
        {"new address at the first", {"a", "b", "a", "d"}, {"d"}, 0, std::nullopt, std::nullopt},
        {"new address at the last", {"a", "b", "d"}, {"a", "b", "d"}, 2, "b", std::nullopt},
    };
    // Each case starts from a fresh UrlHistory. Visiting a listed address only moves the index. A
    // new address is appended, but first, when the index is not at the last entry, the current
    // entry and all after it are dropped. So a,b,c back to b then d gives a,d, while a,b then d
    // gives a,b,d.
    for (const HistoryCase &c : cases) {
        SCOPED_TRACE(c.name);
        UrlHistory history;
        for (const QString &address : c.visits)
            history.Visit(address);
        EXPECT_EQ(history.Entries(), c.entries);
        EXPECT_EQ(history.Index(), c.index);
        EXPECT_EQ(history.Previous(), c.previous);
        EXPECT_EQ(history.Next(), c.next);
        // CanGoBack and CanGoForward must agree with whether Previous and Next hold a value.
        EXPECT_EQ(history.CanGoBack(), c.previous.has_value());
        EXPECT_EQ(history.CanGoForward(), c.next.has_value());
    }
}

// An empty text gives no lines, and a final break adds no empty line. A break ends the line before
// it, so "\r\n" alone gives one empty line, and "\n\r" is two breaks, not one pair.
TEST(PageSource, LinesEndAtCrLfALoneCrOrALoneLf)
{
    const struct {
        QString text;
        QStringList lines;
    } cases[] = {
        {"", {}},
        {"one", {"one"}},
        {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"a\r\n", {"a"}},
        {"a\n\r\nb", {"a", "", "b"}},
        {"a\r\rb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"\r\n", {""}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(SourceLines(c.text), c.lines);
    }
}

// The charset parameter of the content type wins, matched regardless of case and quotes. Without
// one, valid UTF-8 is read as UTF-8 and anything else as Shift-JIS. An unknown charset name also
// falls back this way, and an empty content type still decodes.
TEST(PageSource, TextIsReadByTheDeclaredCharsetElseUtf8ElseShiftJis)
{
    const QString japanese = QStringLiteral("日本語");
    const QByteArray shiftJis("\x93\xfa\x96\x7b\x8c\xea");
    const QByteArray eucJp("\xc6\xfc\xcb\xdc\xb8\xec");
    const struct {
        const char *name;
        QByteArray bytes;
        QByteArray contentType;
        QString text;
    } cases[] = {
        {"declared", shiftJis, "text/html; charset=Shift_JIS", japanese},
        {"declared, quoted and in capitals", eucJp, "text/html; CHARSET=\"EUC-JP\"", japanese},
        {"valid UTF-8 without a declaration", japanese.toUtf8(), "text/html", japanese},
        {"neither", shiftJis, "text/html", japanese},
        {"an unknown charset", shiftJis, "text/html; charset=no-such-code", japanese},
        {"no content type", "plain", "", "plain"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecodePage(c.bytes, c.contentType), c.text);
    }
}

} // namespace
} // namespace collect
