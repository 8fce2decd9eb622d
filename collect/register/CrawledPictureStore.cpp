#include "collect/register/CrawledPictureStore.h"

#include "collect/lists/DataMd3.h"
#include "collect/lists/ListText.h"
#include "collect/lists/ListWriters.h"
#include "collect/settings/CollectOptions.h"
#include "core/LinkMode.h"
#include "core/LocalFiles.h"
#include "core/Log.h"
#include "core/PictureFile.h"
#include "database/model/PhotoDatabase.h"
#include "database/model/PictureRegistrar.h"
#include "platform/picture/PictureError.h"

#include <QDate>
#include <QFile>

#include <stdexcept>

namespace collect {
namespace {

// A bound that is not a number stops the store before anything is kept, as any conversion
// error would.
int bound(const NumberOption &option)
{
    if (!option.value)
        throw std::invalid_argument(QStringLiteral("'%1' is not a valid integer value").arg(option.text).toStdString());
    return *option.value;
}

} // namespace

CrawledPictureStore::CrawledPictureStore(const database::PhotoDatabase &photo, database::PictureRegistrar &registrar,
                                         const CollectOptions &options, TDM3 &dm3, ListWriters &writers,
                                         core::Log &log)
    : photo_(photo), registrar_(registrar), options_(options), dm3_(dm3), writers_(writers), log_(log)
{
}

bool CrawledPictureStore::DatabaseChosen() const { return photo_.DatabaseChosen(); }

bool CrawledPictureStore::Store(const QString &file, QByteArrayView url, QByteArrayView host)
{
    const qint64 size = core::FileSizeOf(file);
    if (!passesSizeCheck(file, size) || !passesRatioCheck(file))
        return false;
    if (options_.SaveToDatabase()) {
        if (RegisterCrawledPicture(AddressDisplay(host), AddressDisplay(url), file, size,
                                   QDate::currentDate().startOfDay()))
            writers_.WritePictureRecord(host, url, opUpdate, core::mdRegistered);
        if (hooks.deleteListedAddress && hooks.deleteListedAddress())
            dm3_.DeletePictureUrl(url);
    } else if (hooks.listFile) {
        hooks.listFile(file);
    }
    if (hooks.showCounts)
        hooks.showCounts();
    if (hooks.autoDisplay && hooks.autoDisplay() && hooks.showListFile)
        hooks.showListFile();
    return true;
}

bool CrawledPictureStore::RegisterCrawledPicture(const QString &title, const QString &address, const QString &file,
                                                 qint64 size, const QDateTime &date)
{
    if (!registrar_.RegisterPicture(title, address, file, size, date))
        return false;
    if (!options_.SaveToFiles())
        QFile::remove(file);
    return true;
}

bool CrawledPictureStore::passesSizeCheck(const QString &file, qint64 size)
{
    if (!options_.LimitSize())
        return true;
    // Kilobytes of 1000 bytes; both bounds are inclusive.
    if (size <= LargestBytesWithin(bound(options_.MaxSize())) && size / 1000 >= bound(options_.MinSize()))
        return true;
    log_.LogError(QStringLiteral("File Size ") + file);
    return false;
}

bool CrawledPictureStore::passesRatioCheck(const QString &file)
{
    if (!options_.LimitRatio())
        return true;
    // Whatever keeps the ratio from being known lets the picture pass: a bound that is not a
    // number, a picture that cannot be read (GIF is never read here), a height of 0. The size
    // comes from the header alone.
    const std::optional<int> ratio = options_.Hiritsu().value;
    if (!ratio)
        return true;
    try {
        if (picture::FormatOfPath(file) == picture::PictureFormat::Gif)
            return true;
        const QSize size = core::PictureSizeOf(file);
        if (size.height() == 0 || size.width() / size.height() <= *ratio / 100)
            return true;
    } catch (const picture::PictureError &) {
        return true;
    }
    log_.LogError(QStringLiteral("比率チェック ") + file);
    return false;
}

} // namespace collect
