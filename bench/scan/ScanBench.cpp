// The folder scan of a tree into the file list against a plain directory walk that writes the
// same rows into raw SQLite (same table, same indexes) in one transaction, in the same run.
// ratio_scan is our time divided by that baseline.

#include "collect/folder/FolderFiles.h"
#include "collect/folder/LmSelDir.h"
#include "collect/lists/DataMd3.h"
#include "collect/lists/RunState.h"
#include "collect/settings/LmSettin.h"
#include "data/ShippedSchema.h"
#include "platform/db/Session.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/RadioGroup.h"
#include "tests/support/CrawlTestFrame.h"
#include "tests/support/FrameHttpControls.h"
#include "viewers/ViewWindows.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <sqlite3.h>
#include <sys/stat.h>

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// The tree is 2,000 files instead of 20,000 whenever LUMADEX_BENCH_SMALL is set, whatever its
// value; the tree, the expected picture count and the "files" counter all follow this.
int fileCount() { return qEnvironmentVariableIsSet("LUMADEX_BENCH_SMALL") ? 2000 : 20000; }

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// 20 folders of 10 sub-folders each; every tenth file a picture, some with upper-case
// extensions.
struct Tree {
    QTemporaryDir dir;
    int pictures = 0;
    Tree()
    {
        // File i goes to top(i % 20)/sub(i / 20 % 10), so file 250 lands in top10/sub2. Its size
        // is 64 + i % 100 bytes.
        for (int i = 0; i < fileCount(); ++i) {
            const QString folder = QStringLiteral("%1/top%2/sub%3").arg(dir.path()).arg(i % 20).arg(i / 20 % 10);
            QDir().mkpath(folder);
            // Pictures are files 0, 10, 20, and so on. Those with i % 20 == 0 get "JPG" and the
            // rest "jpg", so half the pictures test case folding: 2,000 of 20,000 files are
            // pictures.
            const bool picture = i % 10 == 0;
            pictures += picture ? 1 : 0;
            QFile file(QStringLiteral("%1/file%2.%3").arg(folder).arg(i).arg(picture ? (i % 20 ? "jpg" : "JPG") : "txt"));
            file.open(QIODevice::WriteOnly);
            file.write(QByteArray(64 + i % 100, 'x'));
        }
    }
};

Tree &tree()
{
    // The tree is built once, on the first call. Every iteration of both scans then shares it, and
    // its temporary directory lasts until the program exits.
    static Tree made;
    return made;
}

class RawList {
public:
    explicit RawList(const QString &path)
    {
        sqlite3_open(QFile::encodeName(path).constData(), &db_);
        exec("PRAGMA journal_mode=WAL");
        exec("PRAGMA synchronous=NORMAL");
        exec("CREATE TABLE t(path TEXT NOT NULL, name TEXT, size INTEGER, created TEXT, listed TEXT, mark TEXT)");
        exec("CREATE UNIQUE INDEX t_pk ON t(path)");
        for (const char *field : {"created", "size", "name", "listed"})
            exec(QByteArray("CREATE INDEX t_") + field + " ON t(" + field + ")");
        // The statement is prepared once and reused for every row. The sixth column is always
        // NULL.
        sqlite3_prepare_v2(db_, "INSERT INTO t VALUES(?,?,?,?,?,NULL)", -1, &insert_, nullptr);
    }
    ~RawList()
    {
        sqlite3_finalize(insert_);
        sqlite3_close(db_);
    }
    void exec(const QByteArray &sql) { sqlite3_exec(db_, sql.constData(), nullptr, nullptr, nullptr); }
    void append(const std::string &path, const std::string &name, qint64 size, const QByteArray &created,
                const QByteArray &listed)
    {
        // SQLITE_STATIC does not copy the bytes. The caller's strings only have to live through
        // this call, because the row is stepped and reset before it returns.
        sqlite3_bind_text(insert_, 1, path.data(), int(path.size()), SQLITE_STATIC);
        sqlite3_bind_text(insert_, 2, name.data(), int(name.size()), SQLITE_STATIC);
        sqlite3_bind_int64(insert_, 3, size);
        sqlite3_bind_text(insert_, 4, created.constData(), int(created.size()), SQLITE_STATIC);
        sqlite3_bind_text(insert_, 5, listed.constData(), int(listed.size()), SQLITE_STATIC);
        sqlite3_step(insert_);
        // The reset lets the next append bind new values to the same statement.
        sqlite3_reset(insert_);
    }

private:
    sqlite3 *db_ = nullptr;
    sqlite3_stmt *insert_ = nullptr;
};

// Lower-casing the extension first makes both the "jpg" and "JPG" files of the tree count, so the
// baseline lists the same pictures as the program.
bool isPicture(const fs::path &path)
{
    std::string extension = path.extension().string();
    for (char &c : extension)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".jpg";
}

double rawScan(const QString &databasePath)
{
    const std::string top = QFile::encodeName(tree().dir.path()).toStdString();
    RawList list(databasePath);
    // The listing stamp, today at midnight, is worked out before the clock starts. Every row
    // shares it.
    const QByteArray listed = QDate::currentDate().startOfDay().toString(Qt::ISODateWithMs).toUtf8();
    // Opening the database and creating the table and indexes happen before this point, so the
    // baseline's time covers only the walk and the inserts.
    const auto start = Clock::now();
    list.exec("BEGIN");
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(top)) {
        if (!entry.is_regular_file() || !isPicture(entry.path()))
            continue;
        struct stat status {};
        ::stat(entry.path().c_str(), &status);
        // The created text comes from the file's modification time in whole seconds.
        const QByteArray created =
            QDateTime::fromSecsSinceEpoch(status.st_mtim.tv_sec).toString(Qt::ISODateWithMs).toUtf8();
        list.append(entry.path().string(), entry.path().filename().string(), status.st_size, created, listed);
    }
    list.exec("COMMIT");
    return secondsSince(start);
}

// The scan as the program runs it, on a data file, settings window and file-list page of its own.
struct Program {
    // The shipped schema is set before DM3Create builds the data file, and any error message from
    // it stops the program. The settings and the directory box are filled in before FolderFiles is
    // made from them.
    explicit Program(const QString &dataDir) : session(dataDir), dm3(session, QString())
    {
        session.setShippedSchema("Photo", data::shippedSchema());
        dm3.DM3Create([](const QString &message) { qFatal("%s", qPrintable(message)); });
        settings.CheckJPEG()->setChecked(true);
        settings.RadioKekka()->setItemIndex(1);
        settings.CheckDBSave()->setChecked(true);
        frame.ComboDirectory().setCurrentText(tree().dir.path());
        frame.setStopImageIndex(core::kStopRunning);
        files = std::make_unique<collect::FolderFiles>(frame, frame, messages, dm3, session.database("Photo"), run,
                                                       settings, chooser, viewWindows);
    }

    db::Session session;
    collect::TDM3 dm3;
    collect::test::CrawlTestFrame frame;
    ui::MessageService messages;
    viewers::ViewWindows viewWindows{frame};
    collect::TFormSetting settings{messages, frame, collect::test::FrameHttpControls(frame)};
    collect::TFormSelectDir chooser{frame};
    collect::RunState run;
    std::unique_ptr<collect::FolderFiles> files;
};

void BM_Scan(benchmark::State &state)
{
    // Each iteration gets a fresh temporary directory, so both the raw scan and the program write
    // into databases of their own.
    for (auto _ : state) {
        QTemporaryDir dir;
        const double rawSeconds = rawScan(dir.filePath("raw.sqlite"));
        Program program(dir.path());
        const auto start = Clock::now();
        program.files->Scan().RunFolderScan();
        const double seconds = secondsSince(start);
        // In a full run the scan must list the 2,000 pictures that Tree counted, or the result is
        // marked an error.
        if (program.run.FListedCount != tree().pictures)
            state.SkipWithError("the scan did not list every picture");
        // With manual time, only the program's scan is reported as the iteration's time. The
        // baseline appears only in the counters.
        state.SetIterationTime(seconds);
        // A scan of 3 s against a raw scan of 1.5 s gives a ratio_scan of 2.0.
        state.counters["ratio_scan"] = seconds / rawSeconds;
        state.counters["ours_s"] = seconds;
        state.counters["raw_s"] = rawSeconds;
        state.counters["files"] = fileCount();
    }
}

} // namespace

BENCHMARK(BM_Scan)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Widgets are created without a display unless a platform has already been chosen. The
    // QApplication has to exist before the benchmarks build their windows.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
