#pragma once
// Checks a source tree against a layer order: what each library may include and link, and which
// libraries stay free of widgets. Each check returns one line per fault, naming the file and
// line or the library.

#include "tests/layering/SourceTree.h"

#include <filesystem>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace layering {

enum class Widgets { Free, Allowed };

// One library of the order and what it may use directly: libraries (with what those may use in
// turn) or single files of the product ("platform/ui/MessageBox.h").
struct Layer {
    std::string library;
    Widgets widgets;
    std::vector<std::string> uses;
};

class LayerOrder final {
public:
    explicit LayerOrder(std::span<const Layer> layers);

    const Layer *layer(const std::string &library) const;
    bool mayUseLibrary(const std::string &library, const std::string &used) const;
    bool mayUseFile(const std::string &library, const ProductFile &used) const;
    std::span<const Layer> layers() const { return layers_; }

private:
    void collect(const Layer &layer, std::set<std::string> &usable) const;

    std::span<const Layer> layers_;
    std::map<std::string, std::set<std::string>> usable_; // libraries and files, transitively
};

// The headers of the Qt modules that make widgets: the module folders' file names.
class WidgetHeaders final {
public:
    explicit WidgetHeaders(std::vector<std::filesystem::path> moduleFolders);
    bool contains(const std::string &include) const;
    // A link to a widget module: "Qt6::Widgets".
    bool containsModule(const std::string &link) const;

private:
    std::set<std::string> modules_;
    std::set<std::string> headers_;
};

// Every include of a product file names a product file from the source root, of its own library
// or of one the order lets it use.
std::vector<std::string> includesAgainstOrder(const SourceTree &tree, const LayerOrder &order);

// A widget-free library includes no widget header, links no widget module and uses no library
// that has widgets.
std::vector<std::string> widgetFreeLibraries(const SourceTree &tree, const LayerOrder &order,
                                             const WidgetHeaders &widgets);

// Every library is in the order and holds files; its link lists name only what the order lets it use, and say
// what it includes: a library included by a source through a link, by a header through a PUBLIC
// link; a PUBLIC link is one that a header needs.
std::vector<std::string> linksAgainstOrder(const SourceTree &tree, const LayerOrder &order);

} // namespace layering
