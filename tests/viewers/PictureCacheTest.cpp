// The cache of decoded pictures against real JPEGs made by the test: hits without a load,
// decodes at the scale a cover needs, the byte bound with least-recently-used eviction, and
// failures that leave nothing behind.

#include "viewers/PictureCache.h"

#include "core/PictureFile.h"

#include "platform/picture/PictureError.h"
#include "tests/support/pictures/TestPictures.h"

#include <QDir>
#include <gtest/gtest.h>

namespace viewers {
namespace {

using picture::Picture;
using picture::PictureError;

// A picture's bytes with a count of the loads the cache asked for.
struct Source {
    // Encodes a quadrant picture once; every load wraps the same bytes.
    explicit Source(QSize size)
        : jpeg(picture_test::Encode(picture_test::Quadrants(size), "JPG")) {}

    PictureCache::Loader loader()
    {
        // Counts each call, so loads shows how often the cache asked for the picture.
        return [this] {
            ++loads;
            return Picture::FromBlob(jpeg);
        };
    }

    QByteArray jpeg;
    int loads = 0;
};

// Size of a 32-bit-per-pixel image, the unit bytesUsed is checked in; 80 x 60 gives 19200.
qsizetype rgb32Bytes(QSize size) { return qsizetype(size.width()) * size.height() * 4; }

TEST(PictureCacheTest, AKeptDecodeServesEveryCoverItMeetsAndALargerCoverDecodesAgain)
{
    // 800 x 600 decodes at 100 x 75, 200 x 150, 400 x 300 or full size.
    struct Case {
        const char *what;
        QSize picture;
        QSize first;
        QSize second;
        int loads;
        QSize secondSize;
    } cases[] = {
        {"the same cover", {800, 600}, {150, 150}, {150, 150}, 1, {200, 150}},
        {"a smaller cover", {800, 600}, {300, 300}, {50, 50}, 1, {400, 300}},
        {"a larger cover", {800, 600}, {100, 100}, {300, 300}, 2, {400, 300}},
        {"a cover only one axis exceeds", {800, 600}, {100, 70}, {100, 100}, 2, {200, 150}},
        {"a picture smaller than both covers", {80, 60}, {100, 100}, {500, 400}, 1, {80, 60}},
    };
    // 150 x 150 is first covered by 200 x 150, since 100 x 75 is short on both axes; 400 x 300
    // then serves 50 x 50. The kept 100 x 75 covers 100 x 70 but not 100 x 100, so that request
    // loads again for 200 x 150. An 80 x 60 picture decodes whole.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // 64 MiB, far above any decode here, so nothing is evicted.
        PictureCache cache(64 << 20);
        Source source(c.picture);
        const QImage first = cache.picture("a", c.first, source.loader());
        const QImage second = cache.picture("a", c.second, source.loader());
        EXPECT_EQ(source.loads, c.loads);
        EXPECT_EQ(second.width(), c.secondSize.width());
        EXPECT_EQ(second.height(), c.secondSize.height());
        if (c.loads == 1) {
            // A single load means the second request got the very image kept by the first.
            EXPECT_EQ(second.cacheKey(), first.cacheKey());
        }
        // A replaced decode no longer counts.
        EXPECT_EQ(cache.bytesUsed(), rgb32Bytes(c.secondSize));
    }
}

TEST(PictureCacheTest, ALargeJpegComesAtTheDctScaleThatCoversTheCover)
{
    Source source({4000, 3000});
    PictureCache cache(64 << 20);
    const QImage image = cache.picture("large", {100, 100}, source.loader());
    // The decode must cover 100 x 100 on both axes without coming back near full size.
    EXPECT_LE(image.width(), 1000);
    EXPECT_GE(image.width(), 100);
    EXPECT_GE(image.height(), 100);
    EXPECT_EQ(cache.bytesUsed(), image.sizeInBytes());
}

TEST(PictureCacheTest, TheBoundEvictsTheLeastRecentlyUsedFirst)
{
    const QSize size{80, 60};
    Source a(size), b(size), c(size);
    const auto ask = [&](PictureCache &cache, const char *key, Source &source) {
        cache.picture(key, size, source.loader());
        EXPECT_LE(cache.bytesUsed(), cache.boundBytes()) << "after " << key;
    };
    // Room for two and a half.
    PictureCache cache(rgb32Bytes(size) * 5 / 2);
    ask(cache, "a", a);
    ask(cache, "b", b);
    ask(cache, "a", a);
    // c makes three, so b is evicted: it is the least recently used, since a was asked for again.
    ask(cache, "c", c);
    EXPECT_EQ(cache.bytesUsed(), 2 * rgb32Bytes(size));
    ask(cache, "a", a);
    EXPECT_EQ(a.loads, 1) << "a was used after b, so b went first";
    // b returns by a new load and evicts c, now the least recently used.
    ask(cache, "b", b);
    EXPECT_EQ(b.loads, 2);
    ask(cache, "a", a);
    EXPECT_EQ(a.loads, 1) << "c, not a, made room for b";
    ask(cache, "c", c);
    EXPECT_EQ(c.loads, 2);
}

TEST(PictureCacheTest, APictureLargerThanTheBoundIsHandedOutButNotKept)
{
    Source small({80, 60}), large({800, 600});
    // The bound holds two small images; an 800 x 600 decode takes 1920000 bytes on its own.
    PictureCache cache(rgb32Bytes({80, 60}) * 2);
    cache.picture("small", {80, 60}, small.loader());
    const QImage image = cache.picture("large", {800, 600}, large.loader());
    EXPECT_EQ(image.size(), QSize(800, 600));
    // Handing out the large image evicted nothing: only the small one is counted.
    EXPECT_EQ(cache.bytesUsed(), rgb32Bytes({80, 60}));
    cache.picture("large", {800, 600}, large.loader());
    EXPECT_EQ(large.loads, 2);
    cache.picture("small", {80, 60}, small.loader());
    EXPECT_EQ(small.loads, 1);
}

TEST(PictureCacheTest, AFailedLoadOrDecodeLeavesTheCacheAsItWas)
{
    Source good({800, 600});
    const QByteArray truncated = good.jpeg.left(good.jpeg.size() / 2);
    // A missing file and a JPEG cut in half are both expected to throw PictureError.
    const PictureCache::Loader failures[] = {
        [] { return core::LoadPicture(QDir::temp().filePath("no such picture.jpg")); },
        [&truncated] { return Picture::FromBlob(truncated); },
    };
    for (const PictureCache::Loader &fail : failures) {
        PictureCache cache(64 << 20);
        EXPECT_THROW(cache.picture("new", {100, 100}, fail), PictureError);
        EXPECT_EQ(cache.bytesUsed(), 0);

        const QImage kept = cache.picture("kept", {100, 100}, good.loader());
        // The larger cover needs a new load, which fails; the decode kept for 100 x 100 stays.
        EXPECT_THROW(cache.picture("kept", {400, 400}, fail), PictureError);
        EXPECT_EQ(cache.bytesUsed(), kept.sizeInBytes());
        EXPECT_EQ(cache.picture("kept", {100, 100}, good.loader()).cacheKey(), kept.cacheKey());
    }
    // One good load per failure case, since the later 100 x 100 request is a hit.
    EXPECT_EQ(good.loads, 2);
}

TEST(PictureCacheTest, InvalidateDropsOneKeyAndClearDropsAll)
{
    Source a({80, 60}), b({80, 60});
    PictureCache cache(64 << 20);
    cache.picture("a", {80, 60}, a.loader());
    cache.picture("b", {80, 60}, b.loader());
    // Invalidating a drops its bytes alone; b's image stays counted.
    cache.invalidate("a");
    EXPECT_EQ(cache.bytesUsed(), rgb32Bytes({80, 60}));
    cache.picture("a", {80, 60}, a.loader());
    cache.picture("b", {80, 60}, b.loader());
    EXPECT_EQ(a.loads, 2);
    EXPECT_EQ(b.loads, 1);
    cache.clear();
    EXPECT_EQ(cache.bytesUsed(), 0);
    cache.picture("b", {80, 60}, b.loader());
    EXPECT_EQ(b.loads, 2);
}

} // namespace
} // namespace viewers
