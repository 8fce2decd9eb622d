/*
 * Gives the tool bar's icons by image index. Two are made in code: the program picture, drawn at
 * 16 and 32 pixels, and a greyed stop sign. The rest come from the current style's standard
 * pictures.
 */
#include "app/ToolImages.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <array>

namespace {

constexpr int kImageSize = 16;

QIcon standard(QStyle::StandardPixmap pixmap)
{
    return QApplication::style()->standardIcon(pixmap);
}

// A picture frame holding an "L", drawn at size x size.
QPixmap programPicture(int size)
{
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen width scales with size, giving 1 at 16 pixels and 2 at 32. The frame is inset by
    // half a pen width so the stroke stays inside the pixmap, and its corner radius is three pen
    // widths.
    const qreal edge = size / 16.0;
    painter.setPen(QPen(QColor(0x1d, 0x4e, 0x89), edge));
    painter.setBrush(QColor(0x3a, 0x7b, 0xd5));
    painter.drawRoundedRect(QRectF(edge / 2, edge / 2, size - edge, size - edge), 3 * edge, 3 * edge);
    QFont font = painter.font();
    // The letter is three quarters of the size, which is 12 pixels at 16 and 24 at 32.
    font.setPixelSize(size * 3 / 4);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QStringLiteral("L"));
    return picture;
}

// The stop sign, greyed: the button is there but nothing runs.
QIcon idleStop()
{
    // Taking the disabled-mode pixmap and wrapping it in a new icon keeps it greyed in every
    // button state.
    return QIcon(standard(QStyle::SP_BrowserStop).pixmap(kImageSize, QIcon::Disabled));
}

} // namespace

QIcon toolImage(int index)
{
    switch (index) {
    case imProgram: return programIcon();
    case imIdle: return idleStop();
    default: break;
    }
    // In image order; the two drawn above stand here as their style's nearest picture.
    static constexpr std::array<QStyle::StandardPixmap, 16> pictures{
        QStyle::SP_DirOpenIcon,        QStyle::SP_FileDialogDetailedView,
        QStyle::SP_FileDialogContentsView, QStyle::SP_FileIcon,
        QStyle::SP_FileDialogListView, QStyle::SP_FileDialogInfoView,
        QStyle::SP_DesktopIcon,        QStyle::SP_DialogSaveButton,
        QStyle::SP_BrowserStop,        QStyle::SP_BrowserStop,
        QStyle::SP_ArrowBack,          QStyle::SP_ArrowForward,
        QStyle::SP_DriveHDIcon,        QStyle::SP_DriveNetIcon,
        QStyle::SP_MediaPlay,          QStyle::SP_ComputerIcon,
    };
    // An index outside the 16 entries gives a null icon.
    if (index < 0 || index >= int(pictures.size()))
        return {};
    return standard(pictures[size_t(index)]);
}

QIcon programIcon()
{
    QIcon icon;
    // Both sizes are added so the icon can supply whichever one is asked for.
    for (const int size : {16, 32})
        icon.addPixmap(programPicture(size));
    return icon;
}
