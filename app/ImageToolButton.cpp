/*
 * Sets up a fixed-size, auto-raised tool button with its text under the icon. It keeps the index
 * of its tool image so the icon is reloaded only when the index changes.
 */
#include "app/ImageToolButton.h"

#include "app/ToolImages.h"

ImageToolButton::ImageToolButton(const QString &name, const QString &caption,
                                 const QString &hint, int imageIndex, QSize size, QWidget *parent)
    : QToolButton(parent)
{
    setObjectName(name);
    setText(caption);
    setToolTip(hint);
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setFixedSize(size);
    setImageIndex(imageIndex);
}

void ImageToolButton::setImageIndex(int index)
{
    // imageIndex_ starts at -1, so the constructor's call always sets an icon unless it is given
    // -1.
    if (index == imageIndex_)
        return;
    imageIndex_ = index;
    setIcon(toolImage(index));
}
