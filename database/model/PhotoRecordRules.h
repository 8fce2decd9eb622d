#pragma once
// Rules every road that adds a record to the open database follows.

#include "platform/picture/Picture.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace database {

class PhotoDatabase;
class TDM;

// Whether the text fits the field of the open record table's path slot, as the table counts
// its width; a path that does not fit is never cut to fit.
bool PathFitsField(TDM &dm, const PhotoDatabase &photo, const QString &text);

// The picture the bytes hold, once all its data decodes, for only a picture that shows is worth
// a record; nothing when it does not or gives no pixel. A JPEG is decoded at its smallest scale,
// which still reads every block, so a picture of any size costs little to check.
// `origin` (the file's path) names the picture.
std::optional<picture::Picture> CheckedPicture(const QByteArray &bytes, picture::PictureFormat format,
                                               const QString &origin);

// The serial for a new record. A record left pending on TaPhoto is posted first, so the serial
// follows it; a refused post throws the engine's error and no serial is taken.
int TakeSerialAfterPending(TDM &dm);

} // namespace database
