/*
 * Shows one picture inside a sunken frame, with its width and height underneath. Load hands the
 * decoded file to the picture control, while Clear empties it and resets the labels. Fit applies
 * the stretch option, resizes the frame from the picture's size through FitPictureFrame within
 * kLargestFrame, and updates the labels when the fit says so.
 */
#include "collect/folder/FilePreview.h"

#include "core/PictureFile.h"
#include "viewers/PictureControl.h"
#include "viewers/PictureFit.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>

namespace collect {
namespace {

// This is the frame's size before the first Fit resizes it.
constexpr QSize kDesignFrame{276, 215};

// Labels start at "0", the same text Clear restores.
QLabel *sizeValue(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(QStringLiteral("0"), parent);
    label->setObjectName(name);
    label->setStyleSheet(QStringLiteral("color: blue"));
    label->setMinimumWidth(40);
    return label;
}

} // namespace

FilePreview::FilePreview(QWidget *parent)
    : QWidget(parent)
    , PanelImage(new QFrame(this))
    , Image(new viewers::PictureControl(PanelImage))
    , Label4(new QLabel(QStringLiteral("Width"), this))
    , LabelWidth(sizeValue(QStringLiteral("LabelWidth"), this))
    , Label5(new QLabel(QStringLiteral("Height"), this))
    , LabelHeight(sizeValue(QStringLiteral("LabelHeight"), this))
{
    PanelImage->setObjectName(QStringLiteral("PanelImage"));
    PanelImage->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    PanelImage->resize(kDesignFrame);
    Image->setObjectName(QStringLiteral("Image"));
    // The control keeps kImageSize at the frame's left edge, one pixel down, whatever size the
    // frame takes.
    Image->setGeometry(QRect(QPoint(0, 1), kImageSize));
    Image->setCover(kImageSize);
    Image->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Image->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // The frame changes its size within a fixed area, so nothing beside it moves.
    auto *area = new QWidget(this);
    area->setFixedSize(kLargestFrame);
    // The frame is moved into a fixed-size area after construction, because the member initializer
    // created it directly under this widget.
    PanelImage->setParent(area);

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(area, 0, 0, 1, 4);
    layout->addWidget(Label4, 1, 0);
    layout->addWidget(LabelWidth, 1, 1);
    layout->addWidget(Label5, 1, 2);
    layout->addWidget(LabelHeight, 1, 3);
}

void FilePreview::Load(const QString &path) { Image->setSource(core::LoadPicture(path)); }

void FilePreview::Clear()
{
    Image->setPicture(QImage());
    LabelWidth->setText(QStringLiteral("0"));
    LabelHeight->setText(QStringLiteral("0"));
}

void FilePreview::Fit(bool stretch, bool keepRatio)
{
    Image->setStretch(stretch);
    const QSize size = PictureSize();
    const viewers::PictureFit fit =
        viewers::FitPictureFrame(size, kLargestFrame, stretch, keepRatio);
    PanelImage->resize(fit.frame);
    // When the fit does not ask for the size, the labels keep their previous text.
    if (fit.showsSize) {
        LabelWidth->setText(QString::number(size.width()));
        LabelHeight->setText(QString::number(size.height()));
    }
}

QImage FilePreview::FullPicture() const { return Image->wholePicture(); }

QSize FilePreview::PictureSize() const { return Image->pictureSize(); }

} // namespace collect
