/*
 * Lays a row of StatusPanel labels inside a status bar through a custom layout that splits the
 * row's width among them. StatusBar builds each panel at its given width, adds it to PanelRow and
 * keeps a pointer so that panel(i) can hand it out. On every geometry change PanelRow derives
 * widths from the panels' size hints: surplus widens the last panel, and a shortage is cut first
 * from the panels that give way, then spread across all. Its minimum width is 0, so panels shrink
 * rather than hold the window wide.
 */
#include "platform/ui/StatusBar.h"

#include <QLayout>
#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <string>

namespace ui {
namespace {

// Panels side by side at their hinted widths. Room beyond them goes to the last panel; a
// shortage is taken first from the panels that give way, then from all alike. The row never
// holds its window wide.
class PanelRow final : public QLayout {
public:
    explicit PanelRow(QWidget *parent)
        : QLayout(parent)
    {
        setContentsMargins(0, 0, 0, 0);
        setSpacing(kGap);
    }
    ~PanelRow() override
    {
        // The layout owns its QLayoutItems but not their widgets, which belong to the row, so it
        // deletes only the items as it empties.
        while (QLayoutItem *item = takeAt(0))
            delete item;
    }

    void addItem(QLayoutItem *item) override { items_.append(item); }
    int count() const override { return int(items_.size()); }
    // QList::value gives nullptr for an index out of range, which tells QLayout the items have
    // ended.
    QLayoutItem *itemAt(int index) const override { return items_.value(index); }
    QLayoutItem *takeAt(int index) override
    {
        return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
    }

    QSize sizeHint() const override
    {
        int width = gaps();
        int height = 0;
        for (const QLayoutItem *item : items_) {
            const QSize hint = item->sizeHint();
            width += hint.width();
            height = std::max(height, hint.height());
        }
        return {width, height};
    }
    // A width of 0 lets the window narrow past the panels, while the height stays that of the
    // tallest panel.
    QSize minimumSize() const override { return {0, sizeHint().height()}; }

    void setGeometry(const QRect &rect) override
    {
        QLayout::setGeometry(rect);
        // room excludes the one-pixel gaps between panels; x steps over a gap after each panel.
        const QList<int> widths = widthsWithin(rect.width() - gaps());
        int x = rect.x();
        for (qsizetype i = 0; i < items_.size(); ++i) {
            items_[i]->setGeometry({x, rect.y(), widths[i], rect.height()});
            x += widths[i] + kGap;
        }
    }

private:
    static constexpr int kGap = 1;

    int gaps() const { return int(std::max<qsizetype>(items_.size() - 1, 0)) * kGap; }

    static bool givesWay(const QLayoutItem *item)
    {
        // Every widget in the row is a StatusPanel, as the constructor below builds it; an item
        // without a widget gives nullptr and never gives way.
        const auto *panel = static_cast<const StatusPanel *>(item->widget());
        return panel && panel->givesWayFirst();
    }

    QList<int> widthsWithin(int room) const
    {
        QList<int> widths;
        for (const QLayoutItem *item : items_)
            widths.append(item->sizeHint().width());
        // Example: hints of 100, 50 and 80 in a room of 200 leave a shortage of 30. In a room of
        // 260 the shortage is -30, so the last panel grows to 110.
        int shortage = std::accumulate(widths.cbegin(), widths.cend(), 0) - room;
        if (shortage <= 0) {
            if (!widths.isEmpty())
                widths.last() -= shortage;
            return widths;
        }
        // Panels that give way are cut from the left, each down to 0 if need be; for example, a
        // shortage of 30 is taken whole from a yielding panel of 50.
        for (qsizetype i = 0; i < items_.size() && shortage > 0; ++i) {
            if (!givesWay(items_[i]))
                continue;
            const int taken = std::min(widths[i], shortage);
            widths[i] -= taken;
            shortage -= taken;
        }
        // Still short: every panel gives its share, the remainder from the last ones.
        for (qsizetype left = widths.size(); left > 0 && shortage > 0; --left) {
            const qsizetype i = left - 1;
            // Takes a rounded-up share of what is still short over the panels not yet visited,
            // going from the last. A shortage of 10 over 3 panels takes 4, then 3, then 3. A panel
            // narrower than its share passes the rest on to earlier panels.
            const int taken = std::min(widths[i], (shortage + int(left) - 1) / int(left));
            widths[i] -= taken;
            shortage -= taken;
        }
        return widths;
    }

    QList<QLayoutItem *> items_;
};

} // namespace

StatusBar::StatusBar(const QList<int> &widths, QWidget *parent)
    : QStatusBar(parent)
{
    auto *row = new QWidget(this);
    auto *layout = new PanelRow(row);
    for (const int width : widths) {
        auto *panel = new StatusPanel(width, row);
        layout->addWidget(panel);
        panels_.append(panel);
    }
    // Stretch 1 gives the row all of the bar's width, so the last panel reaches the bar's end.
    addWidget(row, 1);
}

StatusPanel &StatusBar::panel(int index) const
{
    if (index < 0 || index >= panelCount())
        throw std::out_of_range("Status panel index out of bounds (" + std::to_string(index) + ")");
    return *panels_[index];
}

} // namespace ui
