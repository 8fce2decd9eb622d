#pragma once
// The file list's preview: the frame PanelImage, the picture control Image in it (261 x 213 at
// the frame's left edge, one pixel down, whatever the frame's size), and the picture's size in
// pixels. The picture is kept as read, so the control gets a decode at its own scale (a JPEG
// decoded at the smallest DCT scale that still covers the control) and the view window the
// full picture.

#include "platform/picture/Picture.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QWidget>
#include <optional>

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

    // Reads the file by its extension; throws std::system_error or picture::PictureError,
    // and then keeps what it showed before.
    void Load(const QString &path);
    // No picture, and the size labels at 0.
    void Clear();
    // Applies the stretch option to Image, sizes the frame and shows the picture's size.
    void Fit(bool stretch, bool keepRatio);

    // The picture at its own size (a null image when there is none).
    QImage FullPicture() const;
    QSize PictureSize() const;

    QFrame *PanelImage;
    viewers::PictureControl *Image;
    QLabel *Label4;
    QLabel *LabelWidth;
    QLabel *Label5;
    QLabel *LabelHeight;

private:
    void showPicture();

    std::optional<picture::Picture> source_;
    bool stretch_ = false;
};

} // namespace collect
