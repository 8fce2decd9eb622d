/*
 * Adds new records for JPEG files or web addresses, checking the path length and, for files, the
 * picture before anything is written. RegisterPicture checks the type, the path length and that
 * the JPEG is whole, then takes the next serial. It then writes the picture row (import mode only)
 * and the record inside one dm_.WriteAllOrNothing call. RegisterUrlRecord writes an address-only
 * record the same way. Each refusal goes to the injected error log and returns false.
 */
#include "database/model/PictureRegistrar.h"

#include "core/LocalFiles.h"
#include "core/PictureFile.h"
#include "database/model/DataMod.h"
#include "database/model/PhotoDatabase.h"
#include "database/model/PhotoRecordRules.h"
#include "database/model/PictureFileName.h"
#include "platform/picture/Completeness.h"

#include <system_error>

namespace database {
namespace {

const QString kJpegType = QStringLiteral("JPEG");

// Where only the path is kept, the file's structure is check enough.
bool looksLikeWholeJpeg(const QString &file)
{
    const core::ReadOnlyFile opened(file);
    return picture::LooksLikeWholeJpeg(opened.Size(), core::ReaderOf(opened));
}

} // namespace

PictureRegistrar::PictureRegistrar(TDM &dm, const PhotoDatabase &photo, ErrorLog logError)
    : dm_(dm), photo_(photo), logError_(std::move(logError))
{
}

bool PictureRegistrar::RegisterPicture(const QString &title, const QString &address, const QString &file,
                                       qint64 size, const QDateTime &date)
{
    // The type comes from the whole upper-cased extension. So ".jpg" and ".JPG" pass, while
    // ".jpeg" gives "JPE" and is refused.
    if (PictureTypeOf(UpperExtension(file)) != kJpegType)
        return false;
    // A non-empty address replaces the file's path in the path slot, and it is the address's
    // length that must fit.
    const QString path = address.isEmpty() ? file : address;
    if (!fitsPathField(path))
        return false;
    // The bytes that import mode stores must decode. A file that went or cannot be read is
    // passed over like a damaged one, so one such file does not end a batch.
    const bool indexMode = photo_.IndexMode();
    QByteArray bytes;
    bool whole = false;
    // Only std::system_error is caught here; any other exception from reading or checking goes on
    // to the caller.
    try {
        if (indexMode) {
            whole = looksLikeWholeJpeg(file);
        } else {
            // Import mode reads the file once, and the same bytes are both checked by decoding and
            // later stored.
            bytes = core::ReadFileBytes(file);
            whole = CheckedPicture(bytes, picture::PictureFormat::Jpeg, file).has_value();
        }
    } catch (const std::system_error &error) {
        logError_(QStringLiteral("File Error : %1 (%2)").arg(file, QString::fromStdString(error.code().message())));
        return false;
    }
    if (!whole) {
        logError_(QStringLiteral("JPEG Error : ") + file);
        return false;
    }
    // The serial is taken only after every check has passed.
    const int serial = TakeSerialAfterPending(dm_);
    // In import mode the picture row is written before the record, both inside the same
    // WriteAllOrNothing call.
    dm_.WriteAllOrNothing([&] {
        if (!indexMode)
            writePictureRow(serial, bytes);
        writeRecord(serial, size, date, title, path, kJpegType);
    });
    return true;
}

bool PictureRegistrar::RegisterUrlRecord(const QString &address, const QDateTime &date)
{
    if (!fitsPathField(address))
        return false;
    const int serial = TakeSerialAfterPending(dm_);
    // An address record has size 0, an empty title and an empty picture type.
    dm_.WriteAllOrNothing([&] { writeRecord(serial, 0, date, {}, address, {}); });
    return true;
}

// TaPhoto2 stays open only while the returned guard lives, so the caller must hold it across the
// whole batch.
OpenWhileInScope PictureRegistrar::KeepSerialCursorOpen() { return OpenWhileInScope(dm_.TaPhoto2); }

bool PictureRegistrar::fitsPathField(const QString &text)
{
    if (PathFitsField(dm_, photo_, text))
        return true;
    logError_(QStringLiteral("Path Too Long : ") + text);
    return false;
}

void PictureRegistrar::writePictureRow(int serial, const QByteArray &bytes)
{
    db::Table &pictures = dm_.TaGazou;
    pictures.Open();
    // A row an earlier record of this serial left behind is taken over, not duplicated.
    if (pictures.FindKey({serial}))
        pictures.Edit();
    else
        pictures.Insert();
    // The key is set in both branches; on an edited row this rewrites the same serial.
    dm_.TaGazouIntegerField().setAsInteger(serial);
    dm_.TaGazouBlobField().setAsBytes(bytes);
    pictures.Post();
}

void PictureRegistrar::writeRecord(int serial, qint64 size, const QDateTime &date, const QString &title,
                                   const QString &path, const QString &type)
{
    db::Table &records = dm_.TaPhoto;
    // slot(n) looks up the field that the open database names for slot n.
    const auto slot = [&](int n) { return records.FieldByName(photo_.ItemName(n)); };
    records.Insert();
    records.FieldByName(kSerialField).setAsInteger(serial);
    records.FieldByName(kSizeField).setAsLargeInt(size);
    records.FieldByName(kUpdatedField).setAsDateTime(date);
    // Category and description are written explicitly as empty strings.
    slot(PhotoDatabase::kCategorySlot).setAsString({});
    slot(PhotoDatabase::kTitleSlot).setAsString(title);
    slot(PhotoDatabase::kPathSlot).setAsString(path);
    slot(PhotoDatabase::kDescriptionSlot).setAsString({});
    records.FieldByName(kPictureTypeField).setAsString(type);
    // Each registered record is posted at once, unlike the record left pending by picture input.
    records.Post();
}

} // namespace database
