#pragma once
// The crawler's way into the open photo database: whether one is open, and where a fetched
// picture goes when pictures are saved into it.

#include "collect/register/PictureStore.h"
#include "database/model/PhotoDatabase.h"

class PhotoPictureStore final : public collect::PictureStore {
public:
    explicit PhotoPictureStore(const database::PhotoDatabase &photo) : photo_(photo) {}

    bool DatabaseChosen() const override { return photo_.DatabaseChosen(); }
    // Until pictures are registered into the database, a fetched picture stays in its file.
    void StorePicture(const QString &, QByteArrayView, QByteArrayView) override {}

private:
    const database::PhotoDatabase &photo_;
};
