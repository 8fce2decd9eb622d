/*
 * Checks a new record must pass: whether a path fits its field, whether the bytes decode to a
 * picture, and which serial comes next once any pending edit is posted.
 */
#include "database/model/PhotoRecordRules.h"

#include "database/model/DataMod.h"
#include "database/model/PhotoDatabase.h"
#include "platform/db/FieldValue.h"
#include "platform/picture/Picture.h"
#include "platform/picture/PictureError.h"

namespace database {

bool PathFitsField(TDM &dm, const PhotoDatabase &photo, const QString &text)
{
    dm.TaPhoto.Open();
    const db::FieldDef &def = dm.TaPhoto.FieldByName(photo.ItemName(PhotoDatabase::kPathSlot)).Def();
    // A path field that is not a string, such as a memo, is not checked for width.
    return def.type != db::FieldType::String || db::holdsWhole(def, text);
}

std::optional<picture::Picture> CheckedPicture(const QByteArray &bytes, picture::PictureFormat format,
                                               const QString &origin)
{
    try {
        picture::Picture picture = picture::Picture::FromBytes(bytes, format, origin);
        picture.DecodeScaled({1, 1});
        return picture;
    } catch (const picture::PictureError &) {
        return std::nullopt;
    }
}

int TakeSerialAfterPending(TDM &dm)
{
    db::Table &records = dm.TaPhoto;
    records.Open();
    if (records.State() != db::DatasetState::Browse)
        records.Post();
    return dm.NextSerial();
}

} // namespace database
