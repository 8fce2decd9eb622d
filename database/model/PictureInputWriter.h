#pragma once
// Picture input: a picture file, or a picture the clipboard holds, becomes the picture of a
// new record or replaces the current record's picture. The record is left pending on TaPhoto
// (the user fills in its other fields and posts it), and its picture row is posted.
//
// A file is read by its full path. A ".jpg" or ".bmp" that does not decode stores nothing.
// In import mode a JPEG keeps its bytes in 画像 and a bitmap its bytes in BMP with "www" in
// 画像; in index mode the record keeps the file's path in its path slot and no picture data.

#include "platform/picture/Picture.h"

#include <QDate>
#include <QImage>
#include <QString>
#include <optional>

namespace core {
class Log;
}

namespace database {

class PhotoDatabase;
class TDM;

class PictureInputWriter final {
public:
    // The serial of a new record goes to log's normal lines; refused pictures to its errors.
    PictureInputWriter(TDM &dm, const PhotoDatabase &photo, core::Log &log);

    struct Stored {
        // What the record page shows for the input: a ".jpg" or ".bmp" file's picture as read,
        // which the page decodes as its panel needs it, or any other picture decoded; neither
        // when it keeps what it showed.
        std::optional<picture::Picture> source;
        std::optional<QImage> picture;
        // The replaced record had no picture row, so one was started.
        bool startedPictureRow = false;
    };

    // An empty path (no file chosen) stores a record with no type, size 0 and no picture.
    // A file that cannot be read, does not decode or whose path does not fit throws with the
    // reason, before anything is written; so does a refused post of a pending record or a
    // refused start of the picture row. A refused post of the picture row throws the engine's
    // error with the record left pending.
    Stored StoreFile(const QString &path, bool newRecord, const QDate &today);
    // Stored as a bitmap ("BMP") of size 0; a null picture stores no bitmap.
    Stored StoreClipboard(const QImage &picture, bool newRecord, const QDate &today);

private:
    struct Input {
        QString type;
        qint64 size = 0;
        QByteArray jpeg;
        QByteArray bitmap;
        bool marked = false;   // 画像 holds "www" in place of the picture's bytes
        QString path;          // the index-mode path slot
        std::optional<picture::Picture> source;
        std::optional<QImage> picture;
    };
    Input readFile(const QString &path);
    // Raises the refusal after putting it on the error log.
    [[noreturn]] void refuse(const QString &text);
    Stored store(const Input &input, bool newRecord, const QDate &today);
    bool startPictureRow(int serial);

    TDM &dm_;
    const PhotoDatabase &photo_;
    core::Log &log_;
};

} // namespace database
