#pragma once
// collect/register: the roads that turn listed files, listed addresses and fetched pictures into
// photo records. They read the lists (collect/lists) and write through database/model; the
// crawler and the folder scan reach them only through the interfaces here, which app fills.

#include <QByteArrayView>
#include <QString>

namespace collect {

// Where the crawler hands each picture it fetched, to be kept as a listed file or as a record.
class PictureStore {
public:
    virtual ~PictureStore() = default;

    // Whether a photo database is open to save pictures into.
    virtual bool DatabaseChosen() const = 0;
    // Keeps the picture fetched from `url` on `host`, now in `file`.
    virtual void StorePicture(const QString &file, QByteArrayView url, QByteArrayView host) = 0;

protected:
    PictureStore() = default;
    PictureStore(const PictureStore &) = default;
    PictureStore &operator=(const PictureStore &) = default;
};

} // namespace collect
