#pragma once
// Rules every road that adds a record to the open database follows.

#include "platform/picture/PictureFormat.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace database {

class PhotoDatabase;
class TDM;

// Whether the text fits the field of the open record table's path slot, as the table counts
// its width; a path that does not fit is never cut to fit.
bool PathFitsField(TDM &dm, const PhotoDatabase &photo, const QString &text);

// The picture the bytes hold; null when they do not decode or decode to no pixel, for only a
// picture that shows is worth a record.
QImage DecodedOrNull(const QByteArray &bytes, picture::PictureFormat format);

// The serial for a new record. A record left pending on TaPhoto is posted first, so the serial
// follows it; a refused post throws the engine's error and no serial is taken.
int TakeSerialAfterPending(TDM &dm);

} // namespace database
