/*
 * Parses the settings window's values into a GridLayout and places cells from it. Of checks rows x
 * columns against kGridCells and keeps only the column count, so place needs just the columns, the
 * width and the row pitch.
 */
#include "viewers/GridLayout.h"

#include "platform/settings/WholeNumber.h"

#include <QtGlobal>
#include <stdexcept>

namespace viewers {
namespace {

int wholeNumber(const QString &text)
{
    const std::optional<int> number = settings::WholeNumber(text);
    if (!number)
        throw std::invalid_argument(
            QStringLiteral("'%1' is not a valid integer value").arg(text).toStdString());
    return *number;
}

} // namespace

std::optional<GridLayout> GridLayout::Of(const GridSettings &settings)
{
    const qint64 rows = wholeNumber(settings.rows);
    const int columns = wholeNumber(settings.columns);
    if (rows * columns > kGridCells)
        return std::nullopt;
    return GridLayout(settings, columns);
}

GridLayout GridLayout::Design()
{
    // The design values ask for 6 x 10 = 60 cells, which is not above kGridCells, so Of yields a
    // layout here.
    return *Of(GridSettings{});
}

GridLayout::GridLayout(const GridSettings &settings, int columns)
    : size_(settings.size),
      width_(settings.size + settings.ratio),
      rowPitch_(settings.size + (settings.showTitles ? settings.titleHeight : 0)),
      columns_(columns),
      showTitles_(settings.showTitles)
{
}

CellPlace GridLayout::place(int k) const
{
    // With 10 columns, width 100 and a pitch of 120, cell 13 is column 3, row 1, with its top left
    // at (300, 120).
    const int column = columns_ > 0 ? k % columns_ : 0;
    const int row = columns_ > 0 ? k / columns_ : k + 1;
    const QPoint topLeft(column * width_, row * rowPitch_);
    // A negative ratio larger than the size steps the columns leftwards; the picture itself
    // cannot be narrower than nothing.
    return {QRect(topLeft, QSize(qMax(width_, 0), size_)), topLeft + QPoint(0, size_)};
}

} // namespace viewers
