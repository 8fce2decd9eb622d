/*
 * Turns a picture file or a clipboard image into an Input holding its type, size, bytes and
 * decoded forms. It then writes that Input onto a TaPhoto record and its TaGazou picture row.
 * StoreFile fills the Input through readFile, while StoreClipboard fills it directly, and both end
 * in store. store opens both tables, inserts or edits the record, prepares the picture row through
 * startPictureRow, and posts only that row. Every refusal in readFile is logged and thrown before
 * store runs, so no table is touched for a refused file.
 */
#include "database/model/PictureInputWriter.h"

#include "core/LocalFiles.h"
#include "core/Log.h"
#include "database/model/DataMod.h"
#include "database/model/PhotoDatabase.h"
#include "database/model/PhotoRecordRules.h"
#include "database/model/PictureFileName.h"

#include <QBuffer>
#include <stdexcept>

namespace database {
namespace {

const QString kJpegType = QStringLiteral("JPEG");
const QString kBitmapType = QStringLiteral("BMP");
// Written into the picture blob in place of picture bytes whenever marked is set.
const QByteArray kPictureMark = QByteArrayLiteral("www");

QByteArray encodeBitmap(const QImage &picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "BMP");
    return bytes;
}

} // namespace

PictureInputWriter::PictureInputWriter(TDM &dm, const PhotoDatabase &photo, core::Log &log)
    : dm_(dm), photo_(photo), log_(log)
{
}

PictureInputWriter::Stored PictureInputWriter::StoreFile(const QString &path, bool newRecord, const QDate &today)
{
    return store(readFile(path), newRecord, today);
}

PictureInputWriter::Stored PictureInputWriter::StoreClipboard(const QImage &picture, bool newRecord,
                                                              const QDate &today)
{
    Input input;
    input.type = kBitmapType;
    input.marked = true;
    // Index mode keeps no bytes. A null image also leaves the bitmap empty, but 画像 still receives
    // the mark because marked is set.
    if (!photo_.IndexMode() && !picture.isNull())
        input.bitmap = encodeBitmap(picture);
    input.picture = picture;
    return store(input, newRecord, today);
}

PictureInputWriter::Input PictureInputWriter::readFile(const QString &path)
{
    Input input;
    // Four characters at most: ".jpeg" is typed by ".JPE".
    input.type = PictureTypeOf(UpperExtension(path).left(4));
    // With an empty path the type is empty too, because PictureTypeOf of an empty extension yields
    // an empty text, and the size stays 0.
    if (path.isEmpty())
        return input;
    if (photo_.IndexMode()) {
        // The length check comes before reading, so an overlong path is refused without opening
        // the file.
        if (!PathFitsField(dm_, photo_, path))
            refuse(QStringLiteral("Path Too Long : ") + path);
        input.path = path;
    }
    const QByteArray bytes = core::ReadFileBytes(path);
    input.size = bytes.size();
    // Only JPEG and BMP files are checked and kept as raw bytes. In import mode a JPEG fills jpeg,
    // and a bitmap fills bitmap with marked set. Any other type is only decoded by QImage and
    // stores no bytes.
    if (input.type == kJpegType || input.type == kBitmapType) {
        const bool jpeg = input.type == kJpegType;
        input.source = CheckedPicture(bytes, jpeg ? picture::PictureFormat::Jpeg : picture::PictureFormat::Bmp, path);
        if (!input.source)
            refuse((jpeg ? QStringLiteral("JPEG Error : ") : QStringLiteral("BMP Error : ")) + path);
        if (!photo_.IndexMode()) {
            (jpeg ? input.jpeg : input.bitmap) = bytes;
            input.marked = !jpeg;
        }
    } else {
        input.picture = QImage::fromData(bytes);
    }
    return input;
}

void PictureInputWriter::refuse(const QString &text)
{
    log_.LogError(text);
    throw std::runtime_error(text.toStdString());
}

PictureInputWriter::Stored PictureInputWriter::store(const Input &input, bool newRecord, const QDate &today)
{
    db::Table &records = dm_.TaPhoto;
    db::Table &pictures = dm_.TaGazou;
    pictures.Open();
    records.Open();
    Stored stored{input.source, input.picture, false};
    int serial = 0;
    if (newRecord) {
        // A new record takes the serial after any pending one and always gets a picture row
        // started. Its startedPictureRow stays false.
        serial = TakeSerialAfterPending(dm_);
        log_.LogNormal(QString::number(serial));
        records.Insert();
        records.FieldByName(kSerialField).setAsInteger(serial);
        startPictureRow(serial);
    } else {
        records.Edit();
        serial = records.FieldByName(kSerialField).AsInteger();
        // An edited record keeps its serial, and the flag tells the caller whether its picture row
        // had to be created.
        stored.startedPictureRow = startPictureRow(serial);
    }
    // The blob is written only for a JPEG or a marked input. Otherwise it stays as startPictureRow
    // left it: cleared, or new.
    if (!input.jpeg.isEmpty() || input.marked)
        dm_.TaGazouBlobField().setAsBytes(input.marked ? kPictureMark : input.jpeg);
    if (!input.bitmap.isEmpty())
        dm_.TaGazouBMP().setAsBytes(input.bitmap);
    try {
        // A picture row that fails to post is cancelled and the error rethrown, leaving the record
        // in its insert or edit state.
        pictures.Post();
    } catch (...) {
        pictures.Cancel();
        throw;
    }

    // The remaining record fields are set only after the picture row has posted. The record itself
    // stays pending for the user.
    records.FieldByName(kUpdatedField).setAsDateTime(QDateTime(today, QTime(0, 0)));
    if (photo_.IndexMode())
        records.FieldByName(photo_.ItemName(PhotoDatabase::kPathSlot)).setAsString(input.path);
    records.FieldByName(kPictureTypeField).setAsString(input.type);
    records.FieldByName(kSizeField).setAsLargeInt(input.size);
    return stored;
}

// A row left by an earlier input of this serial is taken over with its old picture emptied; a
// row of another record is never taken. True when a new row was started.
bool PictureInputWriter::startPictureRow(int serial)
{
    db::Table &pictures = dm_.TaGazou;
    const bool found = pictures.FindKey({serial});
    if (found) {
        pictures.Edit();
        dm_.TaGazouBlobField().Clear();
        dm_.TaGazouBMP().Clear();
    } else {
        pictures.Insert();
        // Only a new row needs its key set; a found row already carries this serial.
        dm_.TaGazouIntegerField().setAsInteger(serial);
    }
    return !found;
}

} // namespace database
