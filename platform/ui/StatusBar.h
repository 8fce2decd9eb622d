#pragma once
// A status bar of numbered panels, as the original's Panels[i].Text: panel i has the i-th
// width given; the last panel stretches to the end of the bar. When the bar is narrower than
// its panels, those whose texts may be cut (no fitted texts: addresses, paths) give way first,
// so counts and states stay whole as long as they can.

#include "platform/ui/StatusPanel.h"

#include <QList>
#include <QStatusBar>

namespace ui {

class StatusBar final : public QStatusBar {
public:
    explicit StatusBar(const QList<int> &widths, QWidget *parent = nullptr);

    int panelCount() const { return int(panels_.size()); }
    // Throws std::out_of_range for a number that is no panel.
    StatusPanel &panel(int index) const;

private:
    QList<StatusPanel *> panels_;
};

} // namespace ui
