/*
 * Keeps one decode per key in a QCache costed by image bytes. It reuses a decode when it covers
 * the size asked for, and otherwise loads and decodes anew.
 */
#include "viewers/PictureCache.h"

#include <memory>

namespace viewers {

bool PictureCache::Decode::covers(QSize cover) const
{
    // A 400 by 300 decode of a 1600 by 1200 picture covers 300 by 300 but not 500 by 300.
    return image.size() == full
        || (image.width() >= cover.width() && image.height() >= cover.height());
}

PictureCache::PictureCache(qsizetype boundBytes) : decodes_(boundBytes) {}

QImage PictureCache::picture(const QString &key, QSize cover, const Loader &load)
{
    return picture(key, [cover](QSize) { return cover; }, load);
}

QImage PictureCache::picture(const QString &key, const CoverOf &coverOf, const Loader &load)
{
    if (const Decode *kept = decodes_.object(key); kept && kept->covers(coverOf(kept->full)))
        return kept->image;
    const picture::Picture source = load();
    auto decode = std::make_unique<Decode>(Decode{source.DecodeScaled(coverOf(source.Size())), source.Size()});
    // The image is copied before insert, because insert deletes a decode that costs more than the
    // whole bound.
    const QImage image = decode->image;
    // The smaller decode goes first, so it is not counted against the bound beside its successor.
    decodes_.remove(key);
    decodes_.insert(key, decode.release(), image.sizeInBytes());
    return image;
}

void PictureCache::invalidate(const QString &key)
{
    decodes_.remove(key);
}

void PictureCache::clear()
{
    decodes_.clear();
}

} // namespace viewers
