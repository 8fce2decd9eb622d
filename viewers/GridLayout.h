#pragma once
// Where the thumbnail grid puts its cells, from the settings window's values. Widget-free, so
// the arithmetic is shared by the window and checked on its own.

#include <QPoint>
#include <QRect>
#include <QString>
#include <optional>

namespace viewers {

inline constexpr int kGridCells = 60;

// The settings window's controls as they stand; rows and columns are the edits' texts.
struct GridSettings {
    int size = 100;
    // Added to size to give a picture's width.
    int ratio = 0;
    int titleHeight = 20;
    bool showTitles = true;
    QString rows = QStringLiteral("6");
    QString columns = QStringLiteral("10");
};

struct CellPlace {
    QRect picture;
    // The title's top left, just under the picture.
    QPoint title;
    bool operator==(const CellPlace &) const = default;
};

class GridLayout final {
public:
    // Nothing when rows x columns asks for more than kGridCells (counted in 64 bits, so no
    // product wraps round to a small one). Throws std::invalid_argument for a rows or columns
    // text that is no whole number.
    static std::optional<GridLayout> Of(const GridSettings &settings);
    // The layout of the design values.
    static GridLayout Design();

    // Cell k, counted from 0. Every cell is placed whatever the row count: cells beyond
    // rows x columns take further rows below, and with no column (0 or fewer) every cell
    // starts a row of its own, the first already one row down.
    CellPlace place(int k) const;
    bool showTitles() const { return showTitles_; }

private:
    GridLayout(const GridSettings &settings, int columns);

    int size_;
    int width_;
    int rowPitch_;
    int columns_;
    bool showTitles_;
};

} // namespace viewers
