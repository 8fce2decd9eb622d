/*
 * Finds a photo's record through TDM, then its picture row on TaGazou, turning a failed open of
 * the picture table into a status message rather than an error.
 */
#include "database/model/PhotoLookup.h"

#include "database/model/DataMod.h"
#include "platform/db/DatabaseError.h"

namespace database {

PhotoLookup::PhotoLookup(TDM &dm, StatusReport status) : dm_(dm), status_(std::move(status)) {}

bool PhotoLookup::LocatePicture(int serial)
{
    try {
        dm_.TaGazou.Open();
    } catch (const db::DatabaseError &) {
        status_(QStringLiteral("画像ファイル Cannot Open"));
        return false;
    }
    return dm_.TaGazou.FindKey({serial});
}

bool PhotoLookup::LocatePhoto(int serial, bool andPicture)
{
    return dm_.LocatePhotoKeepIndex(serial) && (!andPicture || LocatePicture(serial));
}

} // namespace database
