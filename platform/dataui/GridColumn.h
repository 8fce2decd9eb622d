#pragma once
// One column of a data grid: the field it shows, its title (the field's name when empty),
// its width in pixels (the view's default when 0 or less) and whether its cells refuse edits.

#include <QString>

namespace dataui {

struct GridColumn {
    QString field;
    QString title = {};
    int width = 0;
    bool readOnly = false;
};

} // namespace dataui
