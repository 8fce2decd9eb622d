#pragma once
// The file list's preview: the frame PanelImage, the picture control Image in it (261 x 213 at
// the frame's left edge, one pixel down, whatever the frame's size), and the picture's size in
// pixels. The control keeps the picture as read and decodes only what it shows; the view window
// gets the full picture.

#include <QImage>
#include <QSize>
#include <QString>
#include <QWidget>

class QFrame;
class QLabel;

namespace viewers {
class PictureControl;
}

namespace collect {

class FilePreview final : public QWidget {
public:
    static constexpr QSize kImageSize{261, 213};
    static constexpr QSize kLargestFrame{273, 288};

    explicit FilePreview(QWidget *parent = nullptr);

    // Reads the file by its extension; throws picture::PictureError, and then keeps what it
    // showed before.
    void Load(const QString &path);
    // No picture, and the size labels at 0.
    void Clear();
    // Applies the stretch option to Image, sizes the frame and shows the picture's size.
    void Fit(bool stretch, bool keepRatio);

    // The picture at its own size (a null image when there is none); throws
    // picture::PictureError for one that cannot be decoded whole.
    QImage FullPicture() const;
    QSize PictureSize() const;

    QFrame *PanelImage;
    viewers::PictureControl *Image;
    QLabel *Label4;
    QLabel *LabelWidth;
    QLabel *Label5;
    QLabel *LabelHeight;
};

} // namespace collect
