#include "platform/ui/StatusBar.h"

#include <stdexcept>
#include <string>

namespace ui {

StatusBar::StatusBar(const QList<int> &widths, QWidget *parent)
    : QStatusBar(parent)
{
    for (qsizetype i = 0; i < widths.size(); ++i) {
        auto *panel = new StatusPanel(widths[i], this);
        const bool last = i == widths.size() - 1;
        if (last)
            panel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        addWidget(panel, last ? 1 : 0);
        panels_.append(panel);
    }
}

StatusPanel &StatusBar::panel(int index) const
{
    if (index < 0 || index >= panelCount())
        throw std::out_of_range("Status panel index out of bounds (" + std::to_string(index) + ")");
    return *panels_[index];
}

} // namespace ui
