#include "platform/ui/StatusPanel.h"

#include <algorithm>

namespace ui {

StatusPanel::StatusPanel(int width, QWidget *parent)
    : QLabel(parent)
    , width_(width)
{
    // Addresses and paths land here; "<" in them must not turn the text into markup.
    setTextFormat(Qt::PlainText);
    // A framed label's own indent is half an "x"; the original's panels sit closer.
    setIndent(2);
}

void StatusPanel::fitTexts(const QStringList &texts)
{
    fitted_ = texts;
    updateGeometry();
}

QSize StatusPanel::sizeHint() const
{
    const QSize label = QLabel::sizeHint();
    // What QLabel adds to a line's own width (margins, frame, indent), for any text alike.
    const int room = label.width() - fontMetrics().horizontalAdvance(text());
    int width = width_;
    for (const QString &fitted : fitted_)
        width = std::max(width, fontMetrics().horizontalAdvance(fitted) + room);
    return {width, label.height()};
}

QSize StatusPanel::minimumSizeHint() const
{
    return {0, QLabel::minimumSizeHint().height()};
}

} // namespace ui
