/*
 * Keeps pages of row texts keyed by their first row and stamps each page from a rising clock when
 * it is stored or found. When the cache is full, the page with the oldest stamp makes room.
 */
#include "platform/dataui/RowCache.h"

#include <algorithm>

namespace dataui {

const RowTexts *RowCache::find(int row)
{
    const auto page = pages_.find(pageStart(row));
    if (page == pages_.end())
        return nullptr;
    page->second.used = ++clock_;
    const size_t offset = size_t(row - page->first);
    static const RowTexts blank;
    // A row past the stored rows of a held page reads as blank rather than as a miss; e.g. row 70
    // on the page at 64 that holds 3 rows has offset 6, so it is blank.
    return offset < page->second.rows.size() ? &page->second.rows[offset] : &blank;
}

void RowCache::storePage(int first, std::vector<RowTexts> rows)
{
    // Replacing a held page evicts nothing; only a new page start beyond kMaxPages pushes out the
    // least recently used page.
    if (pages_.size() >= size_t(kMaxPages) && !pages_.count(first)) {
        const auto oldest = std::min_element(pages_.begin(), pages_.end(), [](const auto &a, const auto &b) {
            return a.second.used < b.second.used;
        });
        pages_.erase(oldest);
    }
    pages_[first] = Page{std::move(rows), ++clock_};
}

void RowCache::update(int row, RowTexts texts)
{
    const auto page = pages_.find(pageStart(row));
    if (page == pages_.end())
        return;
    const size_t offset = size_t(row - page->first);
    if (offset < page->second.rows.size())
        page->second.rows[offset] = std::move(texts);
}

} // namespace dataui
