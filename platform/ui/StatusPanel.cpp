#include "platform/ui/StatusPanel.h"

namespace ui {

StatusPanel::StatusPanel(int width, QWidget *parent)
    : QLabel(parent)
    , width_(width)
{
    // Addresses and paths land here; "<" in them must not turn the text into markup.
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
}

QSize StatusPanel::sizeHint() const
{
    return {width_, QLabel::sizeHint().height()};
}

QSize StatusPanel::minimumSizeHint() const
{
    return {0, QLabel::minimumSizeHint().height()};
}

} // namespace ui
