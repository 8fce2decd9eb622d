#pragma once
// The data file a benchmark runs on: the shipped sample database, its records written by raw
// SQLite in one transaction, each titled "picture n", filed as "/photos/pn.jpg" and holding
// the same stored JPEG. Beside it, the record page as the program has it on that file.

#include "bench/RawSqlite.h"
#include "data/ShippedSchema.h"
#include "database/model/PhotoTables.h"
#include "database/model/DataMod.h"
#include "database/model/PhotoDatabase.h"
#include "database/pages/PhotoSources.h"
#include "database/pages/RecordPage.h"
#include "platform/db/Session.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StatusBar.h"
#include "tests/support/RecordingLog.h"
#include "viewers/ViewWindows.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <sqlite3.h>

namespace bench {

inline const QString kSampleDatabase = QStringLiteral("Sample");

inline QByteArray EncodeJpeg(const QImage &image, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", quality);
    return bytes;
}

class SampleFile final {
public:
    SampleFile(int records, const QByteArray &jpeg) : session_(dir_.path()), pictureBytes_(jpeg.size())
    {
        session_.setShippedSchema(database::kPhotoAlias, data::shippedSchema());
        session_.database(database::kPhotoAlias);
        Connection connection(file());
        sqlite3 *db = connection.get();
        check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
        Statement record(db, "INSERT INTO \"Sample\"(\"連番\",\"画像種別\",\"サイズ\",\"タイトル\",\"ファイル名\") "
                             "VALUES(?,'JPEG',?,?,?)");
        Statement picture(db, "INSERT INTO \"Sample_\"(\"連番\",\"画像\") VALUES(?,?)");
        for (int serial = 1; serial <= records; ++serial) {
            const QByteArray title = "picture " + QByteArray::number(serial);
            const QByteArray path = "/photos/p" + QByteArray::number(serial) + ".jpg";
            sqlite3_bind_int(record.get(), 1, serial);
            sqlite3_bind_int64(record.get(), 2, jpeg.size());
            sqlite3_bind_text(record.get(), 3, title.constData(), int(title.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(record.get(), 4, path.constData(), int(path.size()), SQLITE_TRANSIENT);
            record.step();
            record.reset();
            sqlite3_bind_int(picture.get(), 1, serial);
            sqlite3_bind_blob(picture.get(), 2, jpeg.constData(), int(jpeg.size()), SQLITE_STATIC);
            picture.step();
            picture.reset();
        }
        check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    }

    db::Session &session() { return session_; }
    QString file() const { return session_.fileOf(database::kPhotoAlias); }
    qsizetype pictureBytes() const { return pictureBytes_; }

private:
    QTemporaryDir dir_;
    db::Session session_;
    qsizetype pictureBytes_;
};

// What the pages of a benchmark's program stand on; the program opens the database itself.
struct RecordPageProgram {
    explicit RecordPageProgram(SampleFile &file)
        : dm(file.session(), [](const QString &) {})
        , sources(dm, file.session().database(database::kPhotoAlias))
        , viewWindows(log)
        , page(dm, sources, photo, messages, STB, log, viewWindows, TabGazou)
    {
    }

    // Points the cursors at the sample database's tables and binds its user fields, as a switch
    // does once the catalogue has let it through.
    void attachSample()
    {
        dm.RetargetTables(kSampleDatabase);
        dm.TaPhoto.Open();
        dm.TaGazou.Open();
        photo.setOpened(kSampleDatabase, false);
        photo.BindUserFields(dm.TaPhoto);
        page.BindUserFields();
    }

    database::TDM dm;
    database::PhotoDatabase photo;
    database::PhotoSources sources;
    ui::MessageService messages;
    ui::StatusBar STB{{200}};
    support::RecordingLog log;
    viewers::ViewWindows viewWindows;
    // The database tab's name box, for the database pages a benchmark builds beside the page.
    QLineEdit EditDBName;
    QWidget TabGazou;
    database::RecordPage page;
};

} // namespace bench
