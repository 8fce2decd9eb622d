#pragma once
// A flat tool button with its caption under a picture of the tool image list, chosen by
// image index as the original's buttons are. Its tool bar gives the picture's size.

#include <QToolButton>

class ImageToolButton final : public QToolButton {
public:
    // A button of the given size; its caption and hint may be empty.
    ImageToolButton(const QString &name, const QString &caption, const QString &hint,
                    int imageIndex, QSize size, QWidget *parent = nullptr);

    int ImageIndex() const { return imageIndex_; }
    void setImageIndex(int index);

private:
    int imageIndex_ = -1;
};
