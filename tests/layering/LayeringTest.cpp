// The layer order of the product, and the product held to it: every include and every link list
// points down the order, and the logic libraries reach no widgets.

#include "tests/layering/LayerRules.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>

namespace layering {
namespace {

// Each library and what it may use directly; what those may use, it may use too. Across layers
// this is platform <- core <- kit <- viewers <- database/model <- database/pages <- collect <- app.
const Layer kOrder[] = {
    // platform
    {"platform_db", Widgets::Free, {}},
    {"platform_settings", Widgets::Free, {}},
    {"platform_http", Widgets::Free, {}},
    {"platform_picture", Widgets::Free, {}},
    {"platform_ui_core", Widgets::Free, {}},
    {"platform_ui", Widgets::Allowed, {"platform_ui_core"}},
    {"platform_html", Widgets::Allowed, {}},
    {"platform_dataui", Widgets::Allowed, {"platform_db", "platform_picture", "platform_ui"}},
    {"lumadex_data", Widgets::Free, {}},
    // core, kit, viewers
    {"core_base", Widgets::Free, {"platform_picture", "platform_settings"}},
    {"core", Widgets::Allowed, {"core_base", "platform_ui"}},
    {"kit", Widgets::Allowed, {"core"}},
    {"viewers", Widgets::Allowed, {"kit", "platform_picture"}},
    // database
    {"database_model", Widgets::Free, {"core_base", "platform_db", "platform_picture"}},
    {"database_pages", Widgets::Allowed, {"database_model", "viewers", "platform_dataui"}},
    // collect
    {"collect_options", Widgets::Free, {"platform_settings"}},
    {"collect_lists", Widgets::Free, {"core_base", "platform_db", "platform_ui_core", "lumadex_data"}},
    {"collect_register", Widgets::Free, {"collect_lists", "collect_options", "database_model"}},
    {"collect_crawl", Widgets::Free, {"collect_register", "platform_http"}},
    {"collect_scan", Widgets::Free, {"collect_lists", "collect_options"}},
    {"collect_settings", Widgets::Allowed, {"collect_options", "core", "platform_http"}},
    {"collect_web", Widgets::Allowed, {"collect_crawl", "database_pages", "platform_html"}},
    {"collect_folder", Widgets::Allowed, {"collect_scan", "collect_settings", "viewers", "platform_dataui"}},
    {"collect_listpages", Widgets::Allowed, {"collect_lists", "core", "platform_dataui"}},
    // app
    {"app_main", Widgets::Allowed, {"collect_web", "collect_folder", "collect_listpages"}},
    // Brannock, a program of its own: the message service, and the application object that owns
    // it and shows escaped exceptions through it.
    {"setup_brannock", Widgets::Allowed, {"platform/ui/MessageBox.h", "platform/ui/Application.h"}},
};

// Splits the build's LUMADEX_QT_WIDGET_HEADER_DIRS at each '|' into folder paths. The loop runs
// while begin is at most the length, so the piece after the last '|' is taken too: for "a|b" it
// pushes "a" (end 1, begin 2), then "b" (end 3, begin 4), and stops.
WidgetHeaders qtWidgetHeaders()
{
    std::vector<std::filesystem::path> folders;
    const std::string list = LUMADEX_QT_WIDGET_HEADER_DIRS;
    for (std::size_t begin = 0; begin <= list.size();) {
        // find gives npos when no '|' is left, and min turns that into the end of the string.
        const std::size_t end = std::min(list.find('|', begin), list.size());
        folders.emplace_back(list.substr(begin, end - begin));
        begin = end + 1;
    }
    return WidgetHeaders(std::move(folders));
}

// Runs the three checks in a fixed order (includes, widget-free, links) and joins their faults, so
// the small-tree test can compare the whole list against exactly what it expects.
std::vector<std::string> allFaults(const SourceTree &tree, const LayerOrder &order)
{
    std::vector<std::string> faults = includesAgainstOrder(tree, order);
    for (auto more : {widgetFreeLibraries(tree, order, qtWidgetHeaders()), linksAgainstOrder(tree, order)})
        faults.insert(faults.end(), more.begin(), more.end());
    return faults;
}

// Puts one fault on each line for the failure message of a product test.
std::string lines(const std::vector<std::string> &faults)
{
    std::string text;
    for (const std::string &fault : faults)
        text += fault + "\n";
    return text;
}

const SourceTree &productTree()
{
    // Static, so the product's source tree is read from disk once and shared by the three product
    // tests.
    static const SourceTree tree = readSourceTree(LUMADEX_SOURCE_DIR);
    return tree;
}

TEST(LayeringTest, EveryIncludePointsDownTheOrder)
{
    // LayerOrder keeps only a span over its layers; kOrder is a namespace-scope array, so it
    // outlives every order made from it.
    const std::vector<std::string> faults = includesAgainstOrder(productTree(), LayerOrder(kOrder));
    EXPECT_TRUE(faults.empty()) << lines(faults);
}

TEST(LayeringTest, WidgetFreeLibrariesReachNoWidgets)
{
    const std::vector<std::string> faults = widgetFreeLibraries(productTree(), LayerOrder(kOrder), qtWidgetHeaders());
    EXPECT_TRUE(faults.empty()) << lines(faults);
}

TEST(LayeringTest, LinkListsFollowTheOrderAndTheIncludes)
{
    const std::vector<std::string> faults = linksAgainstOrder(productTree(), LayerOrder(kOrder));
    EXPECT_TRUE(faults.empty()) << lines(faults);
}

// A tree of two libraries, each fault put in by one line, shows that the checks see it.
TEST(LayeringTest, EachFaultOfASmallTreeIsFound)
{
    // A tree that gives no fault: each case adds one line to one file, or writes a new file, and
    // the fault that line brings is the only one expected. tests/ and build/ (which holds a
    // CMakeCache.txt) break the rules on purpose and must be skipped.
    const std::pair<const char *, const char *> clean[] = {
        {"low/CMakeLists.txt", "lumadex_library(low SOURCES Low.cpp PUBLIC Qt6::Core)"},
        {"low/Low.h", "#pragma once\n#include <QString>"},
        {"low/Low.cpp", "#include \"low/Low.h\""},
        {"high/CMakeLists.txt", "lumadex_library(high SOURCES High.cpp\n  PUBLIC Qt6::Widgets\n  PRIVATE low)"},
        {"high/High.h", "#pragma once\n#include <QWidget>"},
        {"high/High.cpp", "#include \"high/High.h\"\n#include \"low/Low.h\""},
        // No product: tests and build trees may include anything.
        {"tests/LowTest.cpp", "#include \"high/High.h\"\n#include <QLabel>"},
        {"build/CMakeCache.txt", ""},
        {"build/low/Low.cpp", "#include \"high/High.h\""},
    };
    // high may use low, not the other way round; only low is widget-free.
    const Layer order[] = {{"low", Widgets::Free, {}}, {"high", Widgets::Allowed, {"low"}}};
    // Each case is one file and one line to add to it, with the single fault that line should
    // bring, or none.
    struct Case {
        const char *label;
        const char *file;
        const char *line; // added at the file's end
        const char *fault;
    } cases[] = {
        {"clean", "low/Low.cpp", "", nullptr},
        {"an include up the order", "low/Low.cpp", "#include \"high/High.h\"",
         "low/Low.cpp:2: \"high/High.h\" belongs to high, which low may not use"},
        {"an include that is not from the root", "high/High.cpp", "#include \"Low.h\"",
         "high/High.cpp:3: \"Low.h\" names no product file from the source root"},
        {"a file of no library", "loose/Loose.cpp", "#include \"low/Low.h\"",
         "loose/Loose.cpp: its folder declares no library"},
        {"a widget class", "low/Low.h", "#include <QLabel>",
         "low/Low.h:3: <QLabel> is a widget header, and low is widget-free"},
        {"a widget module", "low/Low.cpp", "#  include <QtWidgets/QLabel>",
         "low/Low.cpp:2: <QtWidgets/QLabel> is a widget header, and low is widget-free"},
        {"a widget link", "low/CMakeLists.txt", "target_link_libraries(low PRIVATE Qt6::Widgets)",
         "low links Qt6::Widgets, and is widget-free"},
        {"a link up the order", "low/CMakeLists.txt", "target_link_libraries(low PRIVATE high)",
         "low links high, which the order does not let it use"},
        {"a header's include through a private link", "high/High.h", "#include \"low/Low.h\"",
         "high/High.h:3: \"low/Low.h\" belongs to low, which high links neither PUBLIC nor through a PUBLIC link"},
        {"a public link no header needs", "high/CMakeLists.txt", "target_link_libraries(high PUBLIC low)",
         "high links low PUBLIC, and no header of high includes it: link it PRIVATE"},
    };
    // A fresh temporary folder for each case, so a line appended for one case never reaches the
    // next.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        // QTemporaryDir removes its folder when it goes out of scope at the end of each iteration.
        const std::filesystem::path root = dir.path().toStdString();
        auto write = [&](const std::string &name, const std::string &text) {
            std::filesystem::create_directories((root / name).parent_path());
            std::ofstream(root / name, std::ios::app) << text << "\n";
        };
        for (const auto &[name, text] : clean)
            write(name, text);
        // The clean files are written first, so the case's line is appended after them.
        write(c.file, c.line);
        // A null fault, as in the clean case whose empty line changes nothing, expects no faults
        // at all.
        const std::vector<std::string> expected = c.fault ? std::vector<std::string>{c.fault} : std::vector<std::string>{};
        // Compares whole lists, so a case also fails when its line brings a second, unexpected
        // fault.
        EXPECT_EQ(allFaults(readSourceTree(root), LayerOrder(order)), expected);
    }
}

} // namespace
} // namespace layering
