/*
 * Checks FitPictureFrame: the frame takes the picture's proportions only when stretched with the
 * ratio kept; otherwise it is the largest size. showsSize is false only for an empty picture
 * stretched in proportion.
 */
#include "viewers/PictureFit.h"

#include <gtest/gtest.h>
#include <ostream>

namespace viewers {

// Found by gtest in the type's namespace, so failures print the frame and flag.
void PrintTo(const PictureFit &fit, std::ostream *out)
{
    *out << fit.frame.width() << " x " << fit.frame.height()
         << (fit.showsSize ? ", size shown" : ", size kept");
}

namespace {

constexpr QSize kPreviewFrame{273, 288};
constexpr QSize kSearchFrame{195, 180};

TEST(FitPictureFrameTest, FrameFollowsThePictureOnlyWhenStretchedInProportion)
{
    struct Case {
        QSize picture;
        QSize largest;
        bool stretch;
        bool keepRatio;
        PictureFit fit;
    } cases[] = {
        {{400, 300}, kPreviewFrame, true, true, {{273, 204}, true}},
        {{300, 400}, kPreviewFrame, true, true, {{216, 288}, true}},
        {{500, 500}, kPreviewFrame, true, true, {{288, 288}, true}},
        {{1, 1000}, kPreviewFrame, true, true, {{0, 288}, true}},
        {{400, 300}, kPreviewFrame, true, false, {{273, 288}, true}},
        {{400, 300}, kPreviewFrame, false, true, {{273, 288}, true}},
        {{400, 300}, kPreviewFrame, false, false, {{273, 288}, true}},
        {{0, 0}, kPreviewFrame, true, true, {{273, 288}, false}},
        {{0, 0}, kPreviewFrame, false, true, {{273, 288}, true}},
        // A panel whose largest size is wider than high shapes each axis by its own edge.
        {{400, 300}, kSearchFrame, true, true, {{195, 146}, true}},
        {{300, 400}, kSearchFrame, true, true, {{135, 180}, true}},
        {{0, 0}, kSearchFrame, true, true, {{195, 180}, false}},
    };
    // A wider picture takes the full width: 400 x 300 in 273 wide gives 300 * 273 / 400 = 204.75,
    // cut to 204. A taller or square one takes the full height, so 500 x 500 gives 288 x 288 and 1
    // x 1000 gives 0 x 288.
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.picture.width() << "x" << c.picture.height() << " in "
                                        << c.largest.width() << "x" << c.largest.height() << " "
                                        << c.stretch << c.keepRatio);
        EXPECT_EQ(FitPictureFrame(c.picture, c.largest, c.stretch, c.keepRatio), c.fit);
    }
}

} // namespace
} // namespace viewers
