/*
 * Shows a field's bytes as a decoded picture in a QLabel, decoding again only when the bytes
 * differ from the last ones seen. A decode failure is passed to the source's report and leaves the
 * label cleared.
 */
#include "platform/dataui/DBImage.h"

#include "platform/dataui/DataSource.h"
#include "platform/db/Field.h"
#include "platform/picture/Picture.h"
#include "platform/picture/PictureError.h"

#include <QPixmap>

namespace dataui {
namespace {

// A blob carries no name to tell its format by; anything else is tried as JPEG, whose decoder
// names the fault.
picture::PictureFormat formatOfBytes(const QByteArray &bytes)
{
    // BMP data starts with the letters BM, and GIF data starts with GIF8.
    if (bytes.startsWith("BM"))
        return picture::PictureFormat::Bmp;
    if (bytes.startsWith("GIF8"))
        return picture::PictureFormat::Gif;
    return picture::PictureFormat::Jpeg;
}

} // namespace

DBImage::DBImage(DataSource &source, const QString &dataField, QWidget *parent)
    : QLabel(parent), link_(source, dataField, this)
{
    connect(&link_, &FieldLink::changed, this, &DBImage::showField);
    showField();
}

void DBImage::showField()
{
    const std::optional<db::Field> field = link_.field();
    const QByteArray bytes = field ? field->AsBytes() : QByteArray();
    // Equal bytes return here, so repeated change signals for one row neither decode nor report
    // again.
    if (bytes == bytes_)
        return;
    bytes_ = bytes;
    // Reset first, so a failed decode leaves a null picture and a cleared label.
    picture_ = QImage();
    if (!bytes.isEmpty()) {
        try {
            picture_ = picture::Picture::FromBlob(bytes, formatOfBytes(bytes)).Decode();
        } catch (const picture::PictureError &e) {
            link_.source().report(e.message());
        }
    }
    if (picture_.isNull())
        clear();
    else
        setPixmap(QPixmap::fromImage(picture_));
}

} // namespace dataui
