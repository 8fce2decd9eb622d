#pragma once
// Registration: a picture file or a web address becomes a new record of the open database.
// The storage mode is the open database's: in import mode the picture's bytes go into the
// picture row of the record's serial, in index mode the record keeps only the path or address.

#include "database/model/DataMod.h"

#include <QDateTime>
#include <QString>

#include <functional>

namespace database {

class PhotoDatabase;

class PictureRegistrar final {
public:
    // Where the lines about refused pictures go: the program's error log.
    using ErrorLog = std::function<void(const QString &text)>;

    PictureRegistrar(TDM &dm, const PhotoDatabase &photo, ErrorLog logError);

    // Adds a record for a JPEG file (".jpg" in any letter case) that decodes, or in index mode
    // whose structure is whole: the title in the title slot, the address (else the file's path)
    // in the path slot. False, with nothing written, for any other file, a damaged one ("JPEG
    // Error : "), one that cannot be read ("File Error : ") or a path or address too long for
    // its field ("Path Too Long : "). Engine errors go on to the caller.
    bool RegisterPicture(const QString &title, const QString &address, const QString &file, qint64 size,
                         const QDateTime &date);
    // Adds an address-only record; false, with nothing written, when the address does not fit.
    bool RegisterUrlRecord(const QString &address, const QDateTime &date);
    // For a batch of registrations: the cursor that finds the next serial stays open while the
    // guard lives, instead of being opened for each record.
    [[nodiscard]] OpenWhileInScope KeepSerialCursorOpen();

private:
    bool fitsPathField(const QString &text);
    void writeRecord(int serial, qint64 size, const QDateTime &date, const QString &title, const QString &path,
                     const QString &type);
    void writePictureRow(int serial, const QByteArray &bytes);

    TDM &dm_;
    const PhotoDatabase &photo_;
    ErrorLog logError_;
};

} // namespace database
