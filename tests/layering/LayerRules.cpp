/*
 * Checks a parsed source tree against a layer order. It covers which libraries each library may
 * use, which it links, what its files include, and which libraries must stay free of widgets.
 * LayerOrder turns each layer's uses into a transitive set once, at construction, and every check
 * asks it through mayUseLibrary or mayUseFile. Each public function returns fault messages, empty
 * when the tree keeps its rules; include faults begin with "path:line: ". Interfaces are resolved
 * only through PUBLIC links of libraries in the tree, and links naming nothing in the tree are
 * passed over.
 */
#include "tests/layering/LayerRules.h"

#include <algorithm>

namespace layering {
namespace fs = std::filesystem;
namespace {

// Prefix "path:line: " for a fault about one include.
std::string where(const ProductFile &file, const Include &include)
{
    return file.path + ":" + std::to_string(include.line) + ": ";
}

std::string quoted(const Include &include)
{
    // Writes the include as it stands in source, in angle brackets or quotes.
    return include.angled ? "<" + include.target + ">" : "\"" + include.target + "\"";
}

// The product files a file includes, with the include that names each.
template <typename Visit>
void forEachProductInclude(const SourceTree &tree, const ProductFile &file, Visit visit)
{
    for (const Include &include : file.includes) {
        // Angled includes are not looked up as product files. Quoted ones that name no product
        // file are skipped here, since includesAgainstOrder reports them.
        if (include.angled)
            continue;
        if (const ProductFile *target = tree.file(include.target))
            visit(include, *target);
    }
}

// A library with what its PUBLIC links give, transitively: what a user of it may include.
void addInterface(const SourceTree &tree, const std::string &name, std::set<std::string> &given)
{
    const Library *library = tree.library(name);
    // A name that is no library of the tree adds nothing, and a name already given stops the walk,
    // so cycles of PUBLIC links end. PRIVATE links of a linked library are not followed.
    if (!library || !given.insert(name).second)
        return;
    for (const std::string &link : library->publicLinks)
        addInterface(tree, link, given);
}

std::set<std::string> interfaceOf(const SourceTree &tree, const std::vector<std::string> &links)
{
    std::set<std::string> given;
    for (const std::string &link : links)
        addInterface(tree, link, given);
    return given;
}

// PUBLIC links first, then PRIVATE ones.
std::vector<std::string> allLinks(const Library &library)
{
    std::vector<std::string> links = library.publicLinks;
    links.insert(links.end(), library.privateLinks.begin(), library.privateLinks.end());
    return links;
}

// A link is allowed when the order lets the library use the linked one as a whole, or use at least
// one of its files by path.
bool mayLink(const SourceTree &tree, const LayerOrder &order, const std::string &library, const std::string &linked)
{
    return order.mayUseLibrary(library, linked)
        || std::ranges::any_of(tree.files, [&](const ProductFile &file) {
               return file.library == linked && order.mayUseFile(library, file);
           });
}

// Includes the order forbids are faults of their own, not of the link lists.
void checkLinkedIncludes(const SourceTree &tree, const LayerOrder &order, const Library &library,
                         std::vector<std::string> &faults)
{
    // Sources may include from anything linked either way, together with what those links' PUBLIC
    // links give. Headers may include only from what the PUBLIC links give.
    const std::set<std::string> visible = interfaceOf(tree, allLinks(library));
    const std::set<std::string> published = interfaceOf(tree, library.publicLinks);
    for (const ProductFile &file : tree.files) {
        if (file.library != library.name)
            continue;
        forEachProductInclude(tree, file, [&](const Include &include, const ProductFile &target) {
            // Includes within the library's own files need no link.
            if (target.library == library.name || !order.mayUseFile(library.name, target))
                return;
            // A header that fails the published set is reported once, under that rule, and not
            // again as unlinked.
            if (file.header && !published.contains(target.library))
                faults.push_back(where(file, include) + quoted(include) + " belongs to " + target.library
                                 + ", which " + library.name + " links neither PUBLIC nor through a PUBLIC link");
            else if (!visible.contains(target.library))
                faults.push_back(where(file, include) + quoted(include) + " belongs to " + target.library
                                 + ", which " + library.name + " does not link");
        });
    }
}

void checkPublicLinksNeeded(const SourceTree &tree, const Library &library, std::vector<std::string> &faults)
{
    for (const std::string &link : library.publicLinks) {
        // Links to names outside the tree, such as Qt modules, are not checked here.
        if (!tree.library(link))
            continue;
        const std::set<std::string> given = interfaceOf(tree, {link});
        // A PUBLIC link is needed when some header of the library includes a file of the link, or
        // of anything its PUBLIC links give. Source files do not count.
        const bool needed = std::ranges::any_of(tree.files, [&](const ProductFile &file) {
            if (file.library != library.name || !file.header)
                return false;
            bool includes = false;
            forEachProductInclude(tree, file, [&](const Include &, const ProductFile &target) {
                includes = includes || given.contains(target.library);
            });
            return includes;
        });
        if (!needed)
            faults.push_back(library.name + " links " + link + " PUBLIC, and no header of " + library.name
                             + " includes it: link it PRIVATE");
    }
}

} // namespace

// layers_ is a span, so the layers must outlive the order. For each layer, usable_ gets the
// closure of its uses: if A uses B and B uses C, then A may use both B and C.
LayerOrder::LayerOrder(std::span<const Layer> layers)
    : layers_(layers)
{
    for (const Layer &layer : layers_)
        collect(layer, usable_[layer.library]);
}

void LayerOrder::collect(const Layer &layer, std::set<std::string> &usable) const
{
    for (const std::string &used : layer.uses) {
        // An entry already collected is not followed again, which ends cycles between layers.
        // Entries that name no layer, such as file paths, are kept but not followed.
        if (!usable.insert(used).second)
            continue;
        if (const Layer *next = this->layer(used))
            collect(*next, usable);
    }
}

const Layer *LayerOrder::layer(const std::string &library) const
{
    const auto it = std::ranges::find(layers_, library, &Layer::library);
    return it == layers_.end() ? nullptr : &*it;
}

bool LayerOrder::mayUseLibrary(const std::string &library, const std::string &used) const
{
    const auto it = usable_.find(library);
    return it != usable_.end() && it->second.contains(used);
}

bool LayerOrder::mayUseFile(const std::string &library, const ProductFile &used) const
{
    // A file is usable when it is the library's own, when its library is usable, or when its own
    // path is in the usable set.
    return used.library == library || mayUseLibrary(library, used.library) || mayUseLibrary(library, used.path);
}

// Each folder's name is a module, such as QtWidgets, and each regular file in it a header name;
// the headers of all folders share one set. A missing folder makes directory_iterator throw.
WidgetHeaders::WidgetHeaders(std::vector<fs::path> moduleFolders)
{
    for (const fs::path &folder : moduleFolders) {
        modules_.insert(folder.filename().string());
        for (const fs::directory_entry &entry : fs::directory_iterator(folder))
            if (entry.is_regular_file())
                headers_.insert(entry.path().filename().string());
    }
}

bool WidgetHeaders::contains(const std::string &include) const
{
    // "QtWidgets/QLabel" matches by its module. "QLabel" has no slash, so the whole name is taken
    // as the module, and it matches when a module folder holds that file.
    const std::string module = include.substr(0, include.find('/'));
    return modules_.contains(module) || (module == include && headers_.contains(include));
}

bool WidgetHeaders::containsModule(const std::string &link) const
{
    // "Qt6::Widgets" becomes "QtWidgets"; links without the "Qt6::" prefix never match.
    return link.starts_with("Qt6::") && modules_.contains("Qt" + link.substr(5));
}

std::vector<std::string> includesAgainstOrder(const SourceTree &tree, const LayerOrder &order)
{
    std::vector<std::string> faults;
    for (const ProductFile &file : tree.files) {
        // A file with no library cannot be weighed against the order, so only this is reported for
        // it.
        if (file.library.empty()) {
            faults.push_back(file.path + ": its folder declares no library");
            continue;
        }
        for (const Include &include : file.includes) {
            if (include.angled)
                continue;
            const ProductFile *target = tree.file(include.target);
            if (!target)
                faults.push_back(where(file, include) + quoted(include) + " names no product file from the source root");
            else if (!order.mayUseFile(file.library, *target))
                faults.push_back(where(file, include) + quoted(include) + " belongs to " + target->library
                                 + ", which " + file.library + " may not use");
        }
    }
    return faults;
}

std::vector<std::string> widgetFreeLibraries(const SourceTree &tree, const LayerOrder &order,
                                             const WidgetHeaders &widgets)
{
    std::vector<std::string> faults;
    // Each widget-free layer gets three checks. The order may not let it use a layer with widgets,
    // its links may not name a widget module, and its files may not include a widget header.
    for (const Layer &layer : order.layers()) {
        if (layer.widgets != Widgets::Free)
            continue;
        for (const std::string &used : layer.uses) {
            const Layer *usedLayer = order.layer(used);
            // Uses that name no layer are not checked here.
            if (usedLayer && usedLayer->widgets != Widgets::Free)
                faults.push_back("the order lets widget-free " + layer.library + " use " + used + ", which has widgets");
        }
        if (const Library *library = tree.library(layer.library)) {
            for (const std::string &link : allLinks(*library))
                if (widgets.containsModule(link))
                    faults.push_back(layer.library + " links " + link + ", and is widget-free");
        }
        for (const ProductFile &file : tree.files) {
            if (file.library != layer.library)
                continue;
            for (const Include &include : file.includes)
                if (include.angled && widgets.contains(include.target))
                    faults.push_back(where(file, include) + quoted(include) + " is a widget header, and "
                                     + layer.library + " is widget-free");
        }
    }
    return faults;
}

std::vector<std::string> linksAgainstOrder(const SourceTree &tree, const LayerOrder &order)
{
    std::vector<std::string> faults;
    // Layers with no declared library are reported first; then each declared library is checked.
    for (const Layer &layer : order.layers())
        if (!tree.library(layer.library))
            faults.push_back("the order names " + layer.library + ", which no CMakeLists.txt declares");
    for (const Library &library : tree.libraries) {
        // A library outside the order gets only this fault, since the other rules need its layer.
        if (!order.layer(library.name)) {
            faults.push_back(library.name + " (" + library.folder + ") is in no layer of the order");
            continue;
        }
        if (std::ranges::find(tree.files, library.name, &ProductFile::library) == tree.files.end())
            faults.push_back(library.name + " (" + library.folder + ") holds no product file");
        // Only links to libraries of the tree are weighed against the order.
        for (const std::string &link : allLinks(library))
            if (tree.library(link) && !mayLink(tree, order, library.name, link))
                faults.push_back(library.name + " links " + link + ", which the order does not let it use");
        checkLinkedIncludes(tree, order, library, faults);
        checkPublicLinksNeeded(tree, library, faults);
    }
    return faults;
}

} // namespace layering
