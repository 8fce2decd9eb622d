#pragma once
// The crawler's picture store: a fetched picture that passes the size and ratio checks is
// registered in the open photo database or listed in the file list, as the options say, and
// its picture address row follows.

#include "collect/register/PictureStore.h"

#include <QDateTime>

#include <functional>

namespace core {
class Log;
}
namespace database {
class PhotoDatabase;
class PictureRegistrar;
}

namespace collect {

class CollectOptions;
class ListWriters;
class TDM3;

// What the store reaches of the pages around it; each may stay empty until they exist.
struct StoreHooks {
    // Lists a file by its full path in the file list; true when a row was appended.
    std::function<bool(const QString &path)> listFile;
    // 登録時にリスト削除: a registered picture's address row is deleted.
    std::function<bool()> deleteListedAddress;
    // 自動表示, and the display it asks for.
    std::function<bool()> autoDisplay;
    std::function<void()> showListFile;
    std::function<void()> showCounts;
};

class CrawledPictureStore final : public PictureStore {
public:
    // Everything given must outlive the store.
    CrawledPictureStore(const database::PhotoDatabase &photo, database::PictureRegistrar &registrar,
                        const CollectOptions &options, TDM3 &dm3, ListWriters &writers, core::Log &log);

    bool DatabaseChosen() const override;
    void StorePicture(const QString &file, QByteArrayView url, QByteArrayView host) override { Store(file, url, host); }

    // False when a check refused the picture; true when it was handed on, even if it was not
    // registered.
    bool Store(const QString &file, QByteArrayView url, QByteArrayView host);
    // Registers a downloaded picture; on success its file goes unless files are kept too.
    bool RegisterCrawledPicture(const QString &title, const QString &address, const QString &file, qint64 size,
                                const QDateTime &date);

    StoreHooks hooks;

private:
    bool passesSizeCheck(const QString &file, qint64 size);
    bool passesRatioCheck(const QString &file);

    const database::PhotoDatabase &photo_;
    database::PictureRegistrar &registrar_;
    const CollectOptions &options_;
    TDM3 &dm3_;
    ListWriters &writers_;
    core::Log &log_;
};

} // namespace collect
