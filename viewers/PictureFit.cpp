/*
 * Works out a picture panel's frame; only a proportional stretch of a real picture changes the
 * largest size.
 */
#include "viewers/PictureFit.h"

namespace viewers {

PictureFit FitPictureFrame(QSize picture, QSize largest, bool stretch, bool keepRatio)
{
    const int w = picture.width();
    const int h = picture.height();
    if (!stretch || !keepRatio)
        return {largest, true};
    if (w == 0 || h == 0)
        return {largest, false};
    // Wider pictures keep the full width, so 400 x 200 in 300 x 300 gives 300 x 150; others,
    // squares included, keep the full height.
    if (w > h)
        return {QSize(largest.width(), h * largest.width() / w), true};
    return {QSize(w * largest.height() / h, largest.height()), true};
}

} // namespace viewers
