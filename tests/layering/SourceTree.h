#pragma once
// The product's libraries and files as the source tree has them: each folder's CMakeLists.txt
// gives its libraries (sources and link lists), and each .h/.cpp file its includes. Tests,
// benchmarks and build trees are no product.

#include <filesystem>
#include <string>
#include <vector>

namespace layering {

struct Library {
    std::string name;
    std::string folder;               // from the source root: "collect/web"
    std::vector<std::string> sources; // file names without their extension
    std::vector<std::string> publicLinks;
    std::vector<std::string> privateLinks;
};

struct Include {
    std::string target; // as written between the quotes or the angle brackets
    bool angled = false;
    int line = 0;
};

struct ProductFile {
    std::string path;    // from the source root: "collect/web/PageParser.cpp"
    std::string library; // empty when its folder declares none
    bool header = false;
    std::vector<Include> includes;
};

struct SourceTree {
    std::vector<Library> libraries; // in the order the CMake files declare them
    std::vector<ProductFile> files;

    const Library *library(const std::string &name) const;
    const ProductFile *file(const std::string &path) const;
};

// A file belongs to the library of its folder whose sources name it or the source it heads;
// a file that none names (a header of its own, a program's main) belongs to the folder's first
// library, which is the one without widgets where a folder holds two.
SourceTree readSourceTree(const std::filesystem::path &root);

// The #include lines of C++ text.
std::vector<Include> readIncludes(const std::string &text);

} // namespace layering
