// Registering the file list's marked JPEG files of 200 KiB each, 5,000 of them (100 with
// LUMADEX_BENCH_SMALL), through the file list's registration command.
// ratio_import: into an import-mode database, over raw SQLite reading each file and inserting
// its row and its bytes as a blob.
// ratio_index: into an index-mode database, over raw SQLite inserting each file's row with its
// path.
// Both baselines write tables of the program's shape on a data file with the program's journal
// mode and synchronous setting, and commit once per record; the registration commits a batch
// of records at a time.

#include "bench/GuiBenchmarkMain.h"
#include "bench/RawSqlite.h"
#include "bench/SideBySide.h"
#include "collect/lists/DataMd3.h"
#include "collect/lists/FileListTable.h"
#include "collect/lists/PendingRow.h"
#include "collect/register/MarkedRegistration.h"
#include "core/LinkMode.h"
#include "data/ShippedSchema.h"
#include "database/model/DataMod.h"
#include "database/model/DatabaseMaker.h"
#include "database/model/PhotoDatabase.h"
#include "database/model/PhotoLayout.h"
#include "database/model/PictureRegistrar.h"
#include "platform/db/Session.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <unistd.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace {

constexpr qsizetype kFileSize = 200 * 1024;

int fileCount() { return qEnvironmentVariableIsSet("LUMADEX_BENCH_SMALL") ? 100 : 5000; }

using bench::check;
using bench::Connection;
using bench::Statement;

void fail(const QString &text) { throw std::runtime_error(text.toStdString()); }

// A small JPEG padded with comment segments right after its start marker to exactly
// kFileSize, so it stays a valid picture of that size.
QByteArray paddedJpeg()
{
    QImage image(160, 120, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x, y * 2, (x * y) % 256));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    QByteArray padding;
    qsizetype missing = kFileSize - jpeg.size();
    while (missing > 0) {
        // A segment is its marker, a two-byte length that counts itself, and the payload.
        const qsizetype length = std::min<qsizetype>(missing - 2, 0xFFFF);
        padding += QByteArray("\xFF\xFE", 2);
        padding += char(length >> 8);
        padding += char(length & 0xFF);
        padding += QByteArray(length - 2, 'p');
        missing -= length + 2;
    }
    jpeg.insert(2, padding);
    if (jpeg.size() != kFileSize)
        fail(QStringLiteral("the padded picture is %1 bytes").arg(jpeg.size()));
    return jpeg;
}

// The picture files, written once and listed by every run.
class PictureFiles final {
public:
    PictureFiles()
    {
        const QByteArray jpeg = paddedJpeg();
        for (int i = 1; i <= fileCount(); ++i) {
            const QString path = dir_.filePath(QStringLiteral("picture%1.jpg").arg(i, 5, 10, QChar('0')));
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(jpeg) != jpeg.size())
                fail("cannot write " + path);
            paths_ << path;
        }
    }
    const QStringList &paths() const { return paths_; }

private:
    QTemporaryDir dir_;
    QStringList paths_;
};

const PictureFiles &pictureFiles()
{
    static const PictureFiles files;
    return files;
}

// Keeps the status line; a message box would mean the batch did not run as measured.
class StatusFrame final : public collect::RegistrationFrame {
public:
    void ShowMessage(const QString &text) override { fail(text); }
    void ShowStatus(const QString &text) override { status = text; }
    void BatchRegistered() override {}

    QString status;
};

// A fresh data folder with one new database open for registration and every picture file
// listed and marked in the file list.
class Program final {
public:
    explicit Program(bool indexMode)
    {
        session.setShippedSchema(database::kPhotoAlias, data::shippedSchema());
        dm3.DM3Create(fail);
        const QString name = QStringLiteral("Bench");
        database::DatabaseMaker maker(dm, fail, [](const QString &) {});
        if (!maker.CreateDatabase({name, database::RecordLayout::Standard, {}, indexMode}))
            fail("the database was not created");
        dm.RetargetTables(name);
        dm.TaPhoto.Open();
        dm.TaGazou.Open();
        photo.setOpened(name, indexMode);
        photo.BindUserFields(dm.TaPhoto);
        photo.setDatabaseChosen(true);
        for (const QString &path : pictureFiles().paths()) {
            collect::PendingRow row(dm3.TaList, collect::PendingRow::Insert);
            row[collect::kFullPathField].setAsString(path);
            row[collect::kSizeField].setValue(kFileSize);
            row[collect::kCreatedField].setAsDateTime(QDateTime(QDate(2026, 12, 1), QTime(10, 0)));
            row[core::kMarkField].setAsString(core::kMark);
            row.Post();
        }
    }

    QString registerMarked()
    {
        marked.RegisterMarkedFiles(false);
        return frame.status;
    }

    QTemporaryDir dir;
    db::Session session{dir.path()};
    collect::TDM3 dm3{session, QString()};
    database::TDM dm{session, fail};
    database::PhotoDatabase photo;
    database::PictureRegistrar registrar{dm, photo, fail};
    StatusFrame frame;
    collect::MarkedRegistration marked{dm3, registrar, photo, frame};
};

// A raw SQLite file set up as the program's data file, with a record table and a picture table
// of the shapes the program's standard layout gives them: the same columns, keyed by a unique
// index on the serial.
class RawFile final {
public:
    RawFile()
    {
        if (!QFile(file()).open(QIODevice::WriteOnly))
            fail("cannot create " + file());
        connection_ = std::make_unique<Connection>(file());
        exec("PRAGMA journal_mode=WAL");
        exec("PRAGMA synchronous=NORMAL");
        exec("CREATE TABLE records(serial SMALLINT, type TEXT, size INTEGER, password TEXT, updated TEXT,"
             " grp TEXT, title TEXT, path TEXT, memo TEXT)");
        exec("CREATE UNIQUE INDEX records_serial ON records(serial)");
        exec("CREATE TABLE pictures(serial INTEGER, picture BLOB, bmp BLOB)");
        exec("CREATE UNIQUE INDEX pictures_serial ON pictures(serial)");
        record_ = std::make_unique<Statement>(
            db(), "INSERT INTO records(serial, path, size, updated, type) VALUES(?,?,?,'2026-12-01','JPEG')");
        picture_ = std::make_unique<Statement>(db(), "INSERT INTO pictures(serial, picture) VALUES(?,?)");
    }

    sqlite3 *db() const { return connection_->get(); }
    void exec(const char *sql) { check(sqlite3_exec(db(), sql, nullptr, nullptr, nullptr), db()); }

    // One transaction per file; `picture` is the file's bytes to store, or empty for a record
    // that only points at its file.
    void insertRecord(int serial, const QByteArray &path, const QByteArray &picture)
    {
        exec("BEGIN");
        sqlite3_bind_int(record_->get(), 1, serial);
        sqlite3_bind_text(record_->get(), 2, path.constData(), int(path.size()), SQLITE_STATIC);
        sqlite3_bind_int64(record_->get(), 3, kFileSize);
        record_->step();
        record_->reset();
        if (!picture.isEmpty()) {
            sqlite3_bind_int(picture_->get(), 1, serial);
            sqlite3_bind_blob(picture_->get(), 2, picture.constData(), int(picture.size()), SQLITE_STATIC);
            picture_->step();
            picture_->reset();
        }
        exec("COMMIT");
    }

private:
    QString file() const { return dir_.filePath("raw.db"); }

    QTemporaryDir dir_;
    std::unique_ptr<Connection> connection_;
    std::unique_ptr<Statement> record_;
    std::unique_ptr<Statement> picture_;
};

QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail("cannot read " + path);
    return file.readAll();
}

int rawRegister(bool storePictures)
{
    RawFile raw;
    int serial = 0;
    for (const QString &path : pictureFiles().paths())
        raw.insertRecord(++serial, QFile::encodeName(path), storePictures ? readFile(path) : QByteArray());
    return serial;
}

void registerAgainstRaw(benchmark::State &state, bool indexMode, const char *ratioName)
{
    const QString done = QStringLiteral("登録完了 %1件").arg(fileCount());
    bench::SideBySide sides;
    for (auto _ : state) {
        state.PauseTiming();
        Program program(indexMode);
        state.ResumeTiming();
        // Each side starts with the disk idle, so neither pays for what the other wrote.
        ::sync();
        sides.ours([&] { return program.registerMarked(); });
        ::sync();
        sides.baseline([&] { return rawRegister(!indexMode); });
        if (program.frame.status != done)
            state.SkipWithError(program.frame.status.toStdString().c_str());
    }
    sides.report(state, ratioName);
}

void BM_RegisterImportMode(benchmark::State &state) { registerAgainstRaw(state, false, "ratio_import"); }
void BM_RegisterIndexMode(benchmark::State &state) { registerAgainstRaw(state, true, "ratio_index"); }

} // namespace

BENCHMARK(BM_RegisterImportMode)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RegisterIndexMode)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv) { return RunGuiBenchmarks(argc, argv); }
