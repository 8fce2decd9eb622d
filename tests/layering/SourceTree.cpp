/*
 * Reads a source tree into libraries and files for the layer checks. readSourceTree walks the
 * root, pruning hidden folders, build trees and the top-level tests and bench folders, and gathers
 * CMakeLists.txt and .h/.cpp paths sorted by path. Regular expressions cut each CMake file into
 * commands, and library declarations and target_link_libraries calls sort their words into sources
 * and link lists. Only after all libraries are read does each file get its path from the root, its
 * owning library by file stem, and its #include lines.
 */
#include "tests/layering/SourceTree.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

namespace layering {
namespace fs = std::filesystem;
namespace {

// Folders of the source root that hold no product.
const char *const kNoProduct[] = {"tests", "bench"};

std::string readText(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Hidden folders and build folders (those holding a CMakeCache.txt) are skipped at any depth,
// tests and bench only directly under the root: root/tests is skipped, while root/collect/tests is
// read.
bool isProductFolder(const fs::path &folder, const fs::path &root)
{
    const std::string name = folder.filename().string();
    if (name.starts_with('.') || fs::exists(folder / "CMakeCache.txt"))
        return false;
    return folder.parent_path() != root || std::ranges::find(kNoProduct, name) == std::end(kNoProduct);
}

struct Command {
    std::string name;
    std::vector<std::string> arguments;
};

// Comments are stripped first, so a parenthesis inside one cannot end a command. A command's words
// run to its first closing parenthesis and split on any whitespace, newlines too. Commands with no
// words are dropped, since readLibraries takes the first word as the target.
std::vector<Command> readCommands(const std::string &cmake)
{
    static const std::regex comment("#[^\n]*");
    static const std::regex command(R"(([A-Za-z_]\w*)\s*\(([^)]*)\))");
    const std::string text = std::regex_replace(cmake, comment, "");
    std::vector<Command> commands;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), command); it != std::sregex_iterator(); ++it) {
        Command next{(*it)[1], {}};
        std::istringstream words((*it)[2]);
        for (std::string word; words >> word;)
            next.arguments.push_back(word);
        if (!next.arguments.empty())
            commands.push_back(std::move(next));
    }
    return commands;
}

std::string stem(const std::string &fileName)
{
    return fs::path(fileName).stem().string();
}

// Sorts a command's words after its target into sources and link lists, by the keyword before them.
void readArguments(Library &library, const std::vector<std::string> &words, std::string section)
{
    // Word 0 is the target. Each word keeps the section of the last keyword: in "high SOURCES
    // High.cpp PUBLIC Qt6::Widgets PRIVATE low", sources get High, public links Qt6::Widgets and
    // private links low. Source words with '$' are dropped, and INTERFACE words count as public.
    for (auto word = words.begin() + 1; word != words.end(); ++word) {
        if (*word == "STATIC")
            section = "SOURCES";
        else if (*word == "SOURCES" || *word == "PUBLIC" || *word == "PRIVATE" || *word == "INTERFACE")
            section = *word;
        else if (section == "SOURCES" && word->find('$') == std::string::npos)
            library.sources.push_back(stem(*word));
        else if (section == "PRIVATE")
            library.privateLinks.push_back(*word);
        else if (section != "SOURCES")
            library.publicLinks.push_back(*word);
    }
}

void readLibraries(const fs::path &cmakeFile, const std::string &folder, std::vector<Library> &libraries)
{
    for (const Command &command : readCommands(readText(cmakeFile))) {
        const std::string &target = command.arguments.front();
        if (command.name == "lumadex_library" || command.name == "add_library") {
            Library library{target, folder, {}, {}, {}};
            readArguments(library, command.arguments, "SOURCES");
            libraries.push_back(std::move(library));
        } else if (command.name == "target_link_libraries") {
            // Searches every library read so far, not just this folder's; a link call for a target
            // not yet declared is ignored.
            auto library = std::ranges::find(libraries, target, &Library::name);
            if (library != libraries.end())
                readArguments(*library, command.arguments, "PUBLIC");
        }
    }
}

std::string owner(const std::vector<Library> &libraries, const std::string &folder, const std::string &fileStem)
{
    const Library *first = nullptr;
    for (const Library &library : libraries) {
        if (library.folder != folder)
            continue;
        if (std::ranges::find(library.sources, fileStem) != library.sources.end())
            return library.name;
        if (!first)
            first = &library;
    }
    return first ? first->name : std::string();
}

} // namespace

const Library *SourceTree::library(const std::string &name) const
{
    const auto it = std::ranges::find(libraries, name, &Library::name);
    return it == libraries.end() ? nullptr : &*it;
}

const ProductFile *SourceTree::file(const std::string &path) const
{
    const auto it = std::ranges::find(files, path, &ProductFile::path);
    return it == files.end() ? nullptr : &*it;
}

std::vector<Include> readIncludes(const std::string &text)
{
    // Allows spaces before and after '#', as in "#  include <QtWidgets/QLabel>"; line numbers
    // count from 1.
    static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<Include> includes;
    std::istringstream lines(text);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        std::smatch match;
        if (std::regex_search(line, match, include))
            includes.push_back({match[2], match[1] == "<", number});
    }
    return includes;
}

SourceTree readSourceTree(const fs::path &root)
{
    std::vector<fs::path> cmakeFiles;
    std::vector<fs::path> sourceFiles;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        if (it->is_directory()) {
            // Pruning stops the walk from entering the folder, so nothing beneath it is read.
            if (!isProductFolder(it->path(), root))
                it.disable_recursion_pending();
        } else if (it->path().filename() == "CMakeLists.txt") {
            cmakeFiles.push_back(it->path());
        } else if (it->path().extension() == ".h" || it->path().extension() == ".cpp") {
            sourceFiles.push_back(it->path());
        }
    }
    // Declaration order within a folder decides a file's default library; folders go by name.
    std::ranges::sort(cmakeFiles);
    std::ranges::sort(sourceFiles);

    SourceTree tree;
    // All libraries are read before any file, so owner sees each library that a file's folder
    // declares.
    for (const fs::path &cmakeFile : cmakeFiles)
        readLibraries(cmakeFile, cmakeFile.parent_path().lexically_relative(root).generic_string(), tree.libraries);
    for (const fs::path &sourceFile : sourceFiles) {
        const std::string folder = sourceFile.parent_path().lexically_relative(root).generic_string();
        tree.files.push_back({sourceFile.lexically_relative(root).generic_string(),
                              owner(tree.libraries, folder, sourceFile.stem().string()),
                              sourceFile.extension() == ".h", readIncludes(readText(sourceFile))});
    }
    return tree;
}

} // namespace layering
