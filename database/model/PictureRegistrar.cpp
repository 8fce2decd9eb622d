#include "database/model/PictureRegistrar.h"

#include "core/LocalFiles.h"
#include "database/model/DataMod.h"
#include "database/model/PhotoDatabase.h"
#include "database/model/PictureFileName.h"
#include "platform/db/AnsiWidth.h"
#include "platform/picture/Completeness.h"
#include "platform/picture/Picture.h"
#include "platform/picture/PictureError.h"


namespace database {
namespace {

const QString kJpegType = QStringLiteral("JPEG");

QString upperExtension(const QString &file)
{
    const QString name = StripFolders(file);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot).toUpper();
}

// Where only the path is kept, the file's structure is check enough.
bool looksLikeWholeJpeg(const QString &file)
{
    const core::ReadOnlyFile opened(file);
    return picture::LooksLikeWholeJpeg(opened.Size(), [&](qint64 offset, char *into, qint64 count) {
        return opened.ReadAt(offset, into, count);
    });
}

// Only a picture that decodes to at least one pixel is worth a record.
bool decodes(const QByteArray &bytes)
{
    try {
        return !picture::Picture::FromBlob(bytes, picture::PictureFormat::Jpeg).Decode().isNull();
    } catch (const picture::PictureError &) {
        return false;
    }
}

} // namespace

PictureRegistrar::PictureRegistrar(TDM &dm, const PhotoDatabase &photo, ErrorLog logError)
    : dm_(dm), photo_(photo), logError_(std::move(logError))
{
}

bool PictureRegistrar::RegisterPicture(const QString &title, const QString &address, const QString &file,
                                       qint64 size, const QDateTime &date)
{
    if (PictureTypeOf(upperExtension(file)) != kJpegType)
        return false;
    const QString path = address.isEmpty() ? file : address;
    if (!fitsPathField(path))
        return false;
    // The bytes that import mode stores must decode.
    const bool indexMode = photo_.IndexMode();
    const QByteArray bytes = indexMode ? QByteArray() : core::ReadFileBytes(file);
    if (!(indexMode ? looksLikeWholeJpeg(file) : decodes(bytes))) {
        logError_(QStringLiteral("JPEG Error : ") + file);
        return false;
    }
    const int serial = takeSerial();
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
    const int serial = takeSerial();
    dm_.WriteAllOrNothing([&] { writeRecord(serial, 0, date, {}, address, {}); });
    return true;
}

bool PictureRegistrar::fitsPathField(const QString &text)
{
    dm_.TaPhoto.Open();
    const db::FieldDef &def = dm_.TaPhoto.FieldByName(photo_.ItemName(PhotoDatabase::kPathSlot)).Def();
    if (def.type != db::FieldType::String)
        return true;
    const int width = def.width == db::TextWidth::CodePage ? db::ansiWidth(text) : db::byteWidth(text);
    if (width <= def.size)
        return true;
    logError_(QStringLiteral("Path Too Long : ") + text);
    return false;
}

int PictureRegistrar::takeSerial()
{
    db::Table &records = dm_.TaPhoto;
    records.Open();
    if (records.State() != db::DatasetState::Browse)
        records.Post();
    return dm_.NextSerial();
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
    dm_.TaGazouIntegerField().setAsInteger(serial);
    dm_.TaGazouBlobField().setAsBytes(bytes);
    pictures.Post();
}

void PictureRegistrar::writeRecord(int serial, qint64 size, const QDateTime &date, const QString &title,
                                   const QString &path, const QString &type)
{
    db::Table &records = dm_.TaPhoto;
    const auto slot = [&](int n) { return records.FieldByName(photo_.ItemName(n)); };
    records.Insert();
    records.FieldByName(kSerialField).setAsInteger(serial);
    records.FieldByName(kSizeField).setAsLargeInt(size);
    records.FieldByName(kUpdatedField).setAsDateTime(date);
    slot(PhotoDatabase::kCategorySlot).setAsString({});
    slot(PhotoDatabase::kTitleSlot).setAsString(title);
    slot(PhotoDatabase::kPathSlot).setAsString(path);
    slot(PhotoDatabase::kDescriptionSlot).setAsString({});
    records.FieldByName(kPictureTypeField).setAsString(type);
    records.Post();
}

} // namespace database
