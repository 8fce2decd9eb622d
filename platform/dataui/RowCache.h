#pragma once
// The rows a grid has read lately, as the texts of its columns, kept in pages of consecutive
// rows; the page used longest ago makes room for a new one.

#include <QString>
#include <map>
#include <vector>

namespace dataui {

using RowTexts = std::vector<QString>;

class RowCache final {
public:
    static constexpr int kPageRows = 64;
    static constexpr int kMaxPages = 32;

    static int pageStart(int row) { return row - row % kPageRows; }

    // Null when the row's page is not held.
    const RowTexts *find(int row);
    // The rows of the page that starts at `first` (a page start); rows not given are blank.
    void storePage(int first, std::vector<RowTexts> rows);
    // Replaces a held row.
    void update(int row, RowTexts texts);
    void clear() { pages_.clear(); }

private:
    struct Page {
        std::vector<RowTexts> rows;
        quint64 used = 0;
    };
    std::map<int, Page> pages_; // by first row
    quint64 clock_ = 0;
};

} // namespace dataui
