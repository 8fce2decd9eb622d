#pragma once
// Decoded pictures kept by the caller's key (a database name and serial, a file path), so a
// grid or panel repaints and refills without decoding again. A JPEG is decoded at the smallest
// DCT scale that covers the size asked for, never at full size when a scaled decode will do.
//
// One decode is kept per key: the largest asked for so far. It serves every smaller cover, and
// a cover it falls short of replaces it with a decode at the larger scale. The bound counts
// the decodes' bytes; the least recently used go first, and a decode larger than the whole
// bound is handed out without being kept. User-interface thread only.

#include "platform/picture/Picture.h"

#include <QCache>
#include <QImage>
#include <QSize>
#include <QString>
#include <functional>

namespace viewers {

class PictureCache final {
public:
    // Called on a miss for the picture's bytes (core::LoadPicture, Picture::FromBlob).
    using Loader = std::function<picture::Picture()>;
    // The cover asked for, from the picture's own size (a cell that keeps the picture reduced to fit).
    using CoverOf = std::function<QSize(QSize full)>;

    explicit PictureCache(qsizetype boundBytes);

    // At least `cover` on both axes where the picture is that large, else the whole picture.
    // A failing load or decode throws (PictureError from the picture layer, or whatever the
    // loader throws) and leaves the cache as it was.
    QImage picture(const QString &key, QSize cover, const Loader &load);
    QImage picture(const QString &key, const CoverOf &coverOf, const Loader &load);
    // For a key whose picture changed or went away.
    void invalidate(const QString &key);
    void clear();

    qsizetype bytesUsed() const { return decodes_.totalCost(); }
    qsizetype boundBytes() const { return decodes_.maxCost(); }

private:
    struct Decode {
        QImage image;
        // The picture's own size: a decode at that size serves any cover.
        QSize full;
        bool covers(QSize cover) const;
    };

    QCache<QString, Decode> decodes_;
};

} // namespace viewers
