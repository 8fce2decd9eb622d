// The registration roads on a real data file: the crawler's picture store with its checks, and
// the commands on marked file-list and picture-list rows, in import and index mode.

#include "collect/lists/CrawlTables.h"
#include "collect/lists/FileListTable.h"
#include "collect/lists/PendingRow.h"
#include "collect/register/CrawledPictureStore.h"
#include "collect/register/MarkedRegistration.h"
#include "database/model/DataMod.h"
#include "database/model/PhotoDatabase.h"
#include "database/model/PictureRegistrar.h"
#include "platform/db/DatabaseError.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/ProcessMemory.h"
#include "tests/support/ListsFixture.h"
#include "tests/support/OtherConnection.h"
#include "tests/support/ScratchMount.h"
#include "tests/support/TestOptions.h"
#include "tests/support/pictures/TestPictures.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSet>

using namespace collect;
using database::PhotoDatabase;

namespace {

// RecordedFrame stands in for the window the registration code reports to. It appends every
// message, keeps only the latest status, and counts batch notifications, so tests can compare
// user-facing text and how many batches ended.
class RecordedFrame final : public RegistrationFrame {
public:
    void ShowMessage(const QString &text) override { messages << text; }
    void ShowStatus(const QString &text) override { status = text; }
    void BatchRegistered() override { ++batches; }

    QStringList messages;
    QString status;
    int batches = 0;
};

// The members below are built in the order they are declared. Each object passed to a later
// constructor (photo, registrar, options, frame) therefore exists before store and marked take it.
class RegisterTest : public ListsTest {
protected:
    void SetUp() override
    {
        // The base setup must run first, since the tables used below come from it.
        ListsTest::SetUp();
        // The tables are pointed at "Sample" and opened before openSample binds user fields to
        // TaPhoto, which needs the open table.
        dm.RetargetTables("Sample");
        dm.TaPhoto.Open();
        dm.TaGazou.Open();
        openSample(false);
        // By default, kept pictures go to the database only, and files are written to the scratch
        // folder.
        options.pictureFolder = pictures.path();
        options.saveToFiles = false;
        options.saveToDatabase = true;
        // The hook records each path instead of listing the file, so tests can check which
        // pictures were kept for the file list.
        store.hooks.listFile = [this](const QString &path) {
            listed << path;
            return true;
        };
        // The hook reads the flag each time it is called, so a test can change deleteAddressRows
        // between Store calls.
        store.hooks.deleteListedAddress = [this] { return deleteAddressRows; };
    }

    // openSample switches between import mode (false) and index mode (true). It then marks a
    // database as chosen, which both marked commands require before they do anything.
    void openSample(bool indexMode)
    {
        photo.setOpened("Sample", indexMode);
        photo.BindUserFields(dm.TaPhoto);
        photo.setDatabaseChosen(true);
    }

    // The encoder is chosen by the name's ending, which is matched case-sensitively. ".gif" gets a
    // GIF and ".bmp" a BMP, so "0002.JPG" and "d.jpeg" are written as JPEG.
    QString writePicture(const QString &name, QSize size)
    {
        const QString path = pictures.file(name);
        const QImage image = picture_test::Quadrants(size);
        picture_test::WriteFile(path, name.endsWith(".gif") ? picture_test::EncodeGif(image)
                                                            : picture_test::Encode(image, name.endsWith(".bmp") ? "BMP" : "JPG"));
        return path;
    }

    // A file of 'x' bytes matches no picture format, so it exercises the size checks and the
    // decoder refusals.
    QString writeBytes(const QString &name, qsizetype count) { return writeFile(name, QByteArray(count, 'x')); }

    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = pictures.file(name);
        picture_test::WriteFile(path, bytes);
        return path;
    }

    // Records in serial order as "serial|size|title|path|type".
    QStringList records()
    {
        QStringList seen;
        db::Table &t = dm.TaPhoto;
        // Refresh makes the records written by the registration code visible through this table
        // before it is walked.
        t.Refresh();
        for (t.First(); !t.Eof(); t.Next())
            seen << QStringList{t.FieldByName("連番").AsString(), t.FieldByName("サイズ").AsString(),
                                t.FieldByName("タイトル").AsString(), t.FieldByName("ファイル名").AsString(),
                                t.FieldByName("画像種別").AsString()}
                        .join('|');
        return seen;
    }

    QByteArray pictureRow(int serial)
    {
        dm.TaGazou.Refresh();
        // "none" marks a missing picture row, which no stored picture's bytes equal.
        return dm.TaGazou.FindKey({serial}) ? dm.TaGazouBlobField().AsBytes() : QByteArray("none");
    }

    // The address row starts with the started state; Store later marks it registered ("登録済"),
    // leaves it as "開始", or deletes it.
    void listPicture(const QByteArray &url) { writers.WritePictureRecord("h.test", url, opInsert, core::mdStarted); }

    void listFile(const QString &path, bool marked)
    {
        PendingRow row(dm3.TaList, PendingRow::Insert);
        row[kFullPathField].setAsString(path);
        // The size is read when the row is listed, so a file removed afterwards still has a row
        // with a size.
        row[kSizeField].setValue(QFile(path).size());
        row[kCreatedField].setAsDateTime(QDateTime(QDate(2026, 12, 1), QTime(10, 0)));
        row[core::kMarkField].setAsString(marked ? core::kMark : QString());
        row.Post();
    }

    support::ScratchDir pictures;
    // Errors reported by the data module fail the current test instead of being shown.
    database::TDM dm{start.session, [](const QString &text) { ADD_FAILURE() << text.toStdString(); }};
    PhotoDatabase photo;
    // Registration errors go to the fixture's log, which tests compare line by line.
    database::PictureRegistrar registrar{dm, photo, [this](const QString &text) { log.LogError(text); }};
    support::TestOptions options;
    CrawledPictureStore store{photo, registrar, options, dm3, writers, log};
    RecordedFrame frame;
    MarkedRegistration marked{dm3, registrar, photo, frame};
    bool deleteAddressRows = false;
    QStringList listed;
};

// With minSize "5" and maxSize "120", 4999 bytes is refused and 5000 kept, while 120999 is kept
// and 121000 refused. The ratio check refuses 600 by 200 at "200" but keeps 599 by 200 and the
// upright 200 by 600. An empty hiritsu leaves it off even when enabled. A refusal makes Store
// return false, skips the listing, logs the reason with the path, and leaves the file in place.
TEST_F(RegisterTest, SizeAndRatioChecksRefuseOnlyBeyondTheirBounds)
{
    // With the database off, a kept picture only reaches the listing hook, so "listed" shows
    // exactly which files passed.
    options.saveToDatabase = false;
    struct Case {
        const char *name;
        qsizetype bytes; // a file of this many bytes, else a picture of `size`
        QSize size;
        bool sizeCheck;
        const char *hiritsu; // null: the ratio check off
        const char *refusal; // null: kept
    };
    const Case cases[] = {
        {"a.gif", 4999, {}, true, nullptr, "File Size "},
        {"b.gif", 5000, {}, true, nullptr, nullptr},
        {"c.gif", 120999, {}, true, nullptr, nullptr},
        {"d.gif", 121000, {}, true, nullptr, "File Size "},
        {"e.jpg", 0, {600, 200}, false, "200", "比率チェック "},
        {"f.bmp", 0, {600, 200}, false, "200", "比率チェック "},
        {"g.jpg", 0, {599, 200}, false, "200", nullptr},
        {"h.jpg", 0, {200, 600}, false, "200", nullptr},
        {"i.jpg", 0, {400, 200}, false, "150", "比率チェック "},
        {"j.jpg", 0, {600, 200}, false, "", nullptr},
        {"k.gif", 0, {600, 200}, false, "200", nullptr}, // a GIF is never read for its ratio
        {"l.jpg", 10, {}, false, "200", nullptr},        // nor is a file that is no picture
    };
    options.minSize = "5";
    options.maxSize = "120";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        log.errors.clear();
        listed.clear();
        options.limitSize = c.sizeCheck;
        options.limitRatio = c.hiritsu != nullptr;
        options.hiritsu = c.hiritsu ? c.hiritsu : "";
        // bytes above zero select a file of that many 'x' bytes; zero selects a real picture of
        // the given size.
        const QString path = c.bytes > 0 ? writeBytes(c.name, c.bytes) : writePicture(c.name, c.size);
        EXPECT_EQ(store.Store(path, "http://h.test/p", "h.test"), c.refusal == nullptr);
        EXPECT_EQ(listed, c.refusal ? QStringList() : QStringList{path});
        EXPECT_EQ(log.errors, c.refusal ? QStringList{c.refusal + path} : QStringList());
        EXPECT_TRUE(QFile::exists(path));
    }
}

// A crawled picture gets serial 1, its file size, the host as title, the address as file name and
// the type JPEG. The file is deleted because only the database keeps it, and nothing goes to the
// file list.
TEST_F(RegisterTest, ACrawledPictureBecomesARecordOfItsAddress)
{
    listPicture("http://h.test/a.jpg");
    const QString file = writePicture("0001.jpg", {40, 30});
    // Encoding the same image again gives the same bytes the file holds, so the stored picture row
    // can be compared against it.
    const QByteArray bytes = picture_test::Encode(picture_test::Quadrants({40, 30}), "JPG");
    ASSERT_TRUE(store.Store(file, "http://h.test/a.jpg", "h.test"));

    EXPECT_EQ(records(), QStringList{QStringLiteral("1|%1|h.test|http://h.test/a.jpg|JPEG").arg(bytes.size())});
    EXPECT_EQ(pictureRow(1), bytes);
    EXPECT_FALSE(QFile::exists(file)); // only the database keeps it
    // The address row stays, now marked registered, because deleteAddressRows is still false.
    EXPECT_EQ(rows("_LinkIMG.db", {"URL", "Comment"}), QStringList{"http://h.test/a.jpg|登録済"});
    EXPECT_TRUE(listed.isEmpty());

    // Kept as a file too, and its address row deleted after the registration.
    options.saveToFiles = true;
    deleteAddressRows = true;
    const QString second = writePicture("0002.JPG", {20, 20});
    ASSERT_TRUE(store.Store(second, "http://h.test/a.jpg", "h.test"));
    EXPECT_EQ(records().size(), 2);
    EXPECT_TRUE(records().at(1).startsWith("2|"));
    EXPECT_TRUE(QFile::exists(second));
    EXPECT_TRUE(rows("_LinkIMG.db", {"URL"}).isEmpty());
    EXPECT_TRUE(log.errors.isEmpty()) << log.errors.join('\n').toStdString();
}

// A GIF and a damaged JPEG both make Store return true, yet neither becomes a record, and both
// files stay. Only the JPEG logs an error. On the second pass the address list ends empty, so the
// two rows left by the first pass are deleted too.
TEST_F(RegisterTest, APictureThatCannotBeRegisteredStaysInItsFile)
{
    for (const bool deleteRows : {false, true}) {
        SCOPED_TRACE(deleteRows);
        deleteAddressRows = deleteRows;
        log.errors.clear();
        listPicture("http://h.test/g.gif");
        listPicture("http://h.test/bad.jpg");
        const QString gif = writePicture("0001.gif", {20, 20});
        const QString bad = writeBytes("0002.jpg", 100);
        EXPECT_TRUE(store.Store(gif, "http://h.test/g.gif", "h.test"));
        EXPECT_TRUE(store.Store(bad, "http://h.test/bad.jpg", "h.test"));

        EXPECT_TRUE(records().isEmpty());
        EXPECT_TRUE(QFile::exists(gif));
        EXPECT_TRUE(QFile::exists(bad));
        EXPECT_EQ(log.errors, QStringList{"JPEG Error : " + bad});
        EXPECT_EQ(rows("_LinkIMG.db", {"Comment"}),
                  deleteRows ? QStringList() : QStringList({"開始", "開始"}));
    }
}

// Nothing beyond a picture's header is read for its ratio, however large the file: a picture whose
// file runs on past its data is judged by its header alone.
TEST_F(RegisterTest, TheRatioCheckReadsTheHeaderOnly)
{
    options.saveToDatabase = false;
    options.limitRatio = true;
    options.hiritsu = "200";
    const QString path = writePicture("wide.jpg", {600, 200});
    // resize pads the file with zero bytes to 64 MiB, while the picture's header still reads 600
    // by 200.
    ASSERT_TRUE(QFile::resize(path, 64 << 20));

    const qint64 before = support::BytesReadSoFar();
    EXPECT_FALSE(store.Store(path, "http://h.test/wide.jpg", "h.test"));
    // Under 64 KiB read out of 64 MiB shows the check stopped at the header.
    EXPECT_LT(support::BytesReadSoFar() - before, 64 << 10);
    EXPECT_EQ(log.errors, QStringList{"比率チェック " + path});
}

// A path that names no readable picture file is refused unread, whatever it names, and the batch
// goes on: "File Error : " with the reason, nothing written.
TEST_F(RegisterTest, FilesThatAreNoPicturesToReadAreRefusedUnread)
{
    // Each hostile file is tried in both modes. Each try must log exactly one "File Error" naming
    // the path and a reason in parentheses, read less than 64 KiB, and never block on the pipe.
    const std::vector<support::HostileFile> hostile = support::MakeHostileFiles(pictures.path());
    for (const bool indexMode : {false, true}) {
        openSample(indexMode);
        for (const support::HostileFile &file : hostile) {
            SCOPED_TRACE(std::string(file.what) + (indexMode ? " (index mode)" : " (import mode)"));
            log.errors.clear();
            // A new watchdog per file ties a hang on the pipe to the case that caused it.
            const support::PipeWatchdog watchdog(pictures.file("pipe.jpg"));
            const qint64 before = support::BytesReadSoFar();
            EXPECT_FALSE(registrar.RegisterPicture({}, {}, file.path, 1, QDateTime::currentDateTime()));
            EXPECT_FALSE(watchdog.Fired()) << "blocked on the pipe";
            EXPECT_LT(support::BytesReadSoFar() - before, 64 << 10);
            ASSERT_EQ(log.errors.size(), 1);
            EXPECT_TRUE(log.errors[0].startsWith("File Error : " + file.path + " (")) << log.errors[0].toStdString();
        }
    }
    EXPECT_TRUE(records().isEmpty());
    EXPECT_EQ(pictureRow(1), "none");
}

// A picture too large to decode whole at once is still checked, at the smallest scale, and
// stored as its bytes.
TEST_F(RegisterTest, AVeryLargeJpegRegistersWithItsBytes)
{
    // The 10000 by 10000 JPEG registers in both modes. Only the first run, in import mode, writes
    // a picture row (serial 1), and the index-mode run adds record 2 without one.
    const QByteArray bytes = picture_test::UniformGreyJpeg({10000, 10000});
    const QString path = writeFile("large.jpg", bytes);
    for (const bool indexMode : {false, true}) {
        SCOPED_TRACE(indexMode);
        openSample(indexMode);
        EXPECT_TRUE(registrar.RegisterPicture({}, {}, path, bytes.size(), QDateTime::currentDateTime()));
    }
    EXPECT_EQ(records().size(), 2);
    EXPECT_EQ(pictureRow(1), bytes);
    EXPECT_TRUE(log.errors.isEmpty()) << log.errors.join('\n').toStdString();
}

// Between the file and the picture row, the picture's bytes are held once.
TEST_F(RegisterTest, StoringAPictureHoldsOneCopyOfItsBytes)
{
    const QString path = pictures.file("large.jpg");
    picture_test::WriteLargeJpeg(path, 32 << 20);
    const qint64 size = QFile(path).size();
    // The peak is reset just before the call, so the growth measured is that of this registration
    // alone.
    support::resetPeakResident();
    const double before = support::residentMb();

    ASSERT_TRUE(registrar.RegisterPicture({}, {}, path, size, QDateTime::currentDateTime()));

    // A 32 MiB file with a second full copy in memory would exceed 1.5 × 32 = 48 MB of growth; one
    // copy plus overhead stays under it.
    EXPECT_LT(support::peakResidentMb() - before, 1.5 * 32);
    EXPECT_EQ(pictureRow(1).size(), size);
}

// One combination of mode and delete option, run by the suite instantiated below.
struct MarkedFilesCase {
    bool indexMode;
    bool deleteRegistered;
};

class MarkedFilesTest : public RegisterTest, public testing::WithParamInterface<MarkedFilesCase> {};

// JPEG files that no mode registers, each damaged in its own way, by name.
std::vector<std::pair<QString, QByteArray>> damagedJpegs()
{
    const QByteArray whole = picture_test::Encode(picture_test::Quadrants({20, 20}), "JPG");
    // 0xFFC0 with length 17 is a baseline JPEG frame header. Its precision byte sits at offset 4
    // and its height and width at offsets 5 to 8, which are zeroed below.
    const qsizetype frame = whole.indexOf(QByteArray("\xff\xc0\x00\x11", 4));
    // 0xFFDA with length 12 is the scan header. Its marker and segment end at offset 14, where the
    // cut adds the end marker 0xFFD9.
    const qsizetype scan = whole.indexOf(QByteArray("\xff\xda\x00\x0c", 4));
    QByteArray empty = whole;
    empty.replace(frame + 5, 4, QByteArray(4, '\0')); // the frame's height and width
    return {
        {"e.jpg", QByteArray(50, 'x')},
        {"g.jpg", QByteArray()},
        {"h.jpg", whole.left(whole.size() / 2)},
        {"i.jpg", whole.left(scan + 14) + "\xff\xd9"}, // the headers and no scan data
        {"j.jpg", empty},
        {"k.jpg", picture_test::Encode(picture_test::Quadrants({20, 20}), "PNG")},
    };
}

TEST_P(MarkedFilesTest, MarkedFilesBecomeRecords)
{
    const MarkedFilesCase c = GetParam();
    openSample(c.indexMode);
    if (!c.indexMode) {
        // A picture row left behind by a deleted record is taken over by the next serial.
        dm.TaGazou.Insert();
        dm.TaGazouIntegerField().setAsInteger(1);
        dm.TaGazouBlobField().setAsBytes("stale");
        dm.TaGazou.Post();
    }
    const QString upper = writePicture("A.JPG", {30, 20});
    const QString lower = writePicture("b.jpg", {20, 30});
    const QString gif = writePicture("c.gif", {20, 20});
    const QString jpeg = writePicture("d.jpeg", {20, 20});
    // Application data longer than a read ahead of the tables after it, and padding after the end.
    QByteArray commented = picture_test::Encode(picture_test::Quadrants({20, 20}), "JPG");
    // An APP1 segment of length 0x3000 goes right after the start marker. It counts its own two
    // length bytes, hence 0x3000 - 2 filler bytes. The 600 zero bytes after the end still count in
    // the record's size.
    commented.insert(2, QByteArray("\xff\xe1\x30\x00", 4) + QByteArray(0x3000 - 2, 'a'));
    commented += QByteArray(600, '\0');
    const QString withData = writeFile("l.jpg", commented);
    const QString unmarked = writePicture("f.jpg", {20, 20});
    QStringList damaged;
    // The damaged files are listed marked too, so every one of them must be refused by the batch.
    for (const auto &[name, bytes] : damagedJpegs())
        damaged << writeFile(name, bytes);
    // Listed, then gone or no file at all: passed over like the damaged ones.
    const QString gone = writePicture("m.jpg", {20, 20});
    const QString folder = pictures.file("n.jpg");
    // A folder named like a JPEG gets a file-list row but can never be read as a file.
    ASSERT_TRUE(QDir().mkdir(folder));
    for (const QString &path : QStringList{upper, lower, gif, jpeg} + damaged + QStringList{gone, folder, withData})
        listFile(path, true);
    // The file is removed after its row was posted, so the row names a path that no longer exists.
    QFile::remove(gone);
    listFile(unmarked, false);

    const qint64 upperSize = QFile(upper).size();
    // Files listed in order give serials 1 for A.JPG, 2 for b.jpg and 3 for l.jpg. The GIF, the
    // ".jpeg" file, the damaged files, the missing file and the folder add none. Only the damaged,
    // missing and folder entries log errors.
    marked.RegisterMarkedFiles(c.deleteRegistered);
    // No statement may stay open on the Photo connection once the batch returns.
    EXPECT_EQ(support::heldStatements(start.session.database("Photo").handle()), "") << "after the batch";

    const QStringList made = records();
    ASSERT_EQ(made.size(), 3);
    EXPECT_EQ(made[0], QStringLiteral("1|%1||%2|JPEG").arg(upperSize).arg(upper));
    EXPECT_TRUE(made[1].startsWith("2|")) << made[1].toStdString();
    EXPECT_EQ(made[2], QStringLiteral("3|%1||%2|JPEG").arg(commented.size()).arg(withData));
    // In import mode, the stale "stale" row at serial 1 is replaced by A.JPG's bytes. Index mode
    // writes no picture row at all.
    EXPECT_EQ(pictureRow(1),
              c.indexMode ? QByteArray("none") : picture_test::Encode(picture_test::Quadrants({30, 20}), "JPG"));
    EXPECT_EQ(frame.status, "登録完了 3件");
    EXPECT_EQ(frame.batches, 1);
    QStringList refusals;
    for (const QString &path : damaged)
        refusals << "JPEG Error : " + path;
    refusals << "File Error : " + gone + " (No such file or directory)"
             << "File Error : " + folder + " (Is a directory)";
    EXPECT_EQ(log.errors, refusals);

    // Files that gave no record keep their row, mark and file; registered ones go when asked,
    // but never the only picture of an index-mode record.
    QStringList kept = QStringList{gif, jpeg, unmarked, gone, folder} + damaged;
    if (!c.deleteRegistered)
        kept += QStringList{upper, lower, withData};
    QStringList listedRows = rows("_List.db", {"フルパス名"});
    std::sort(listedRows.begin(), listedRows.end());
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(listedRows, kept);
    // Registered files are deleted only when deleting in import mode.
    const bool filesGone = c.deleteRegistered && !c.indexMode;
    for (const QString &path : {upper, lower, withData})
        EXPECT_NE(QFile::exists(path), filesGone) << path.toStdString();
    EXPECT_TRUE(QFile::exists(gif));
    // Marks stay on the GIF, the ".jpeg" file, the missing file, the folder and each damaged file.
    // The three registered rows keep theirs only when not deleted, and the unmarked row adds none.
    EXPECT_EQ(rows("_List.db", {"印"}).count("〆"), 4 + damaged.size() + (c.deleteRegistered ? 0 : 3));
}

INSTANTIATE_TEST_SUITE_P(Modes, MarkedFilesTest,
                         testing::Values(MarkedFilesCase{false, false}, MarkedFilesCase{false, true},
                                         MarkedFilesCase{true, false}, MarkedFilesCase{true, true}));

// The record at 32766 makes a.jpg take 32767 and b.jpg 32768, which fails. The thrown
// DatabaseError leaves both tables browsing and takes back b.jpg's record and picture row only.
// c.jpg is never tried, and no status is set.
TEST_F(RegisterTest, ARecordThatFailsEndsTheBatchAndTakesBackOnlyItself)
{
    // The next serials are 32767, the last a record can hold, and 32768, which it cannot.
    dm.TaPhoto.Insert();
    dm.TaPhoto.FieldByName("連番").setAsInteger(32766);
    dm.TaPhoto.Post();
    const QStringList files{writePicture("a.jpg", {20, 20}), writePicture("b.jpg", {20, 20}),
                            writePicture("c.jpg", {20, 20})};
    for (const QString &path : files)
        listFile(path, true);

    // Deleting registered rows is on, so a.jpg's row and file go while the batch still fails.
    EXPECT_THROW(marked.RegisterMarkedFiles(true), db::DatabaseError);

    EXPECT_EQ(records().size(), 2);
    EXPECT_TRUE(records().last().startsWith("32767|"));
    EXPECT_EQ(pictureRow(32767), picture_test::Encode(picture_test::Quadrants({20, 20}), "JPG"));
    EXPECT_EQ(pictureRow(32768), "none");
    EXPECT_EQ(dm.TaPhoto.State(), db::DatasetState::Browse);
    EXPECT_EQ(dm.TaGazou.State(), db::DatasetState::Browse);
    // The registered file went with its row; the failed one and the one after it stay listed.
    EXPECT_EQ(rows("_List.db", {"フルパス名", "印"}), QStringList({files[1] + "|〆", files[2] + "|〆"}));
    EXPECT_FALSE(QFile::exists(files[0]));
    EXPECT_TRUE(QFile::exists(files[1]));
    EXPECT_TRUE(frame.status.isEmpty());
}

// A full disk ends the batch with the engine's error. Whatever it took back, every record keeps
// its picture row, and every row that gave no record keeps its mark and its file.
TEST(RegisterOnAFullDisk, RecordsKeepTheirPicturesAndTheOtherRowsTheirMarksAndFiles)
{
    // The 8 MiB mount fills up during the batch. The test is skipped where no such mount can be
    // made.
    support::ScratchMount disk(8 * 1024 * 1024);
    if (!disk.failure().isEmpty())
        GTEST_SKIP() << disk.failure().toStdString();
    const auto fail = [](const QString &text) { ADD_FAILURE() << text.toStdString(); };
    support::ScratchDir pictures;
    QStringList files;
    {
        ProgramStart start(disk.path(), QString());
        start.dm3.DM3Create(fail);
        database::TDM dm(start.session, fail);
        dm.RetargetTables("Sample");
        dm.TaPhoto.Open();
        dm.TaGazou.Open();
        PhotoDatabase photo;
        photo.setOpened("Sample", false);
        photo.BindUserFields(dm.TaPhoto);
        photo.setDatabaseChosen(true);
        RecordingLog log;
        database::PictureRegistrar registrar(dm, photo, [&](const QString &text) { log.LogError(text); });
        RecordedFrame frame;
        MarkedRegistration marked(start.dm3, registrar, photo, frame);
        // Random pixels compress poorly, so each of the 100 JPEGs is large enough to use up the
        // space quickly.
        QImage noise(200, 200, QImage::Format_RGB32);
        for (int i = 0; i < 100; ++i) {
            for (int y = 0; y < noise.height(); ++y)
                for (int x = 0; x < noise.width(); ++x)
                    noise.setPixel(x, y, QRandomGenerator::global()->generate());
            files << pictures.file(QStringLiteral("n%1.jpg").arg(i));
            picture_test::WriteFile(files.last(), picture_test::Encode(noise, "JPG"));
            PendingRow row(start.dm3.TaList, PendingRow::Insert);
            row[kFullPathField].setAsString(files.last());
            row[kSizeField].setValue(QFile(files.last()).size());
            row[kCreatedField].setAsDateTime(QDateTime(QDate(2026, 12, 1), QTime(10, 0)));
            row[core::kMarkField].setAsString(core::kMark);
            row.Post();
        }
        // The mount is filled before the batch, so the batch runs out of space partway through.
        ASSERT_TRUE(disk.fill(3584 * 1024));

        EXPECT_THROW(marked.RegisterMarkedFiles(true), db::DatabaseError);
        EXPECT_TRUE(frame.status.isEmpty());
    }

    ProgramStart again(disk.path(), QString());
    // The records and their picture rows are read from "Sample" and "Sample_" in a fresh session.
    db::Table records(again.session, "Sample");
    db::Table pictureRows(again.session, "Sample_");
    db::Table list(again.session, "_List.db");
    QSet<QString> recorded;
    QSet<int> serials;
    records.Open();
    for (records.First(); !records.Eof(); records.Next()) {
        recorded << records.FieldByName("ファイル名").AsString();
        serials << records.FieldByName("連番").AsInteger();
    }
    QSet<int> pictured;
    pictureRows.Open();
    for (pictureRows.First(); !pictureRows.Eof(); pictureRows.Next())
        pictured << pictureRows.FieldByName("連番").AsInteger();
    // Each record serial has a picture row, and each picture row has a record.
    EXPECT_EQ(serials, pictured);
    int listed = 0;
    list.Open();
    for (list.First(); !list.Eof(); list.Next(), ++listed) {
        const QString path = list.FieldByName(kFullPathField).AsString();
        EXPECT_FALSE(recorded.contains(path)) << path.toStdString();
        EXPECT_EQ(list.FieldByName(core::kMarkField).AsString(), core::kMark);
        EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
    }
    // Each file is either recorded or still listed, never both and never neither; at least one
    // must still be listed.
    EXPECT_EQ(recorded.size() + listed, files.size());
    EXPECT_GT(listed, 0) << "the disk did not fill";
    // Deleting registered files was on, so each recorded file must be gone.
    for (const QString &path : recorded)
        EXPECT_FALSE(QFile::exists(path)) << path.toStdString();
}

// The command first refuses import mode, then asks for marks in index mode when none are set.
// Without a chosen database, both marked commands show the same request and write nothing. Address
// records hold size 0, no title, the address as file name and no type.
TEST_F(RegisterTest, MarkedAddressesRegisterOnlyIntoAnIndexDatabase)
{
    // The lambda sets or clears the mark on every row of TaLinkImg2 by editing each row in place.
    const auto mark = [this](bool on) {
        db::Table &t = dm3.TaLinkImg2;
        t.Open();
        for (t.First(); !t.Eof(); t.Next()) {
            PendingRow row(t, PendingRow::Edit);
            row[core::kMarkField].setAsString(on ? core::kMark : QString());
            row.Post();
        }
    };
    listPicture("http://h.test/a.jpg");
    listPicture("http://h.test/b.jpg");

    // SetUp opened the sample in import mode, so this first call only shows its refusal.
    marked.RegisterMarkedAddresses(false);
    EXPECT_EQ(frame.messages, QStringList{"登録できるのは、索引方式のデータベースのみです"});
    openSample(true);
    marked.RegisterMarkedAddresses(false);
    EXPECT_EQ(frame.messages.last(), "リストに印をつけて下さい");
    photo.setDatabaseChosen(false);
    marked.RegisterMarkedAddresses(false);
    marked.RegisterMarkedFiles(false);
    // The first two messages are skipped, leaving the two from the commands run without a chosen
    // database.
    EXPECT_EQ(frame.messages.mid(2), QStringList({"DB名称を選択してください", "DB名称を選択してください"}));
    EXPECT_TRUE(records().isEmpty());

    // Rows that stay keep their mark, so a second run registers them again. An address too long
    // for the path field is skipped, not cut, and keeps its row.
    const QByteArray tooLong = "http://h.test/" + QByteArray(1100, 'x');
    // A 14-byte prefix plus 1100 'x' makes an address longer than the path field holds.
    listPicture(tooLong);
    photo.setDatabaseChosen(true);
    mark(true);
    // Run without deleting, records 1 and 2 are made, every row stays marked, and the long address
    // logs its first "Path Too Long".
    marked.RegisterMarkedAddresses(false);
    // A record left pending is posted before the next serial is taken.
    dm.TaPhoto.Insert();
    dm.TaPhoto.FieldByName("連番").setAsInteger(3);
    // With deleting on, the two registered address rows go and only the long address remains,
    // logging its refusal a second time.
    marked.RegisterMarkedAddresses(true);
    EXPECT_EQ(records(), QStringList({"1|0||http://h.test/a.jpg|", "2|0||http://h.test/b.jpg|", "3||||",
                                      "4|0||http://h.test/a.jpg|", "5|0||http://h.test/b.jpg|"}));
    EXPECT_EQ(frame.status, "登録完了 2件");
    EXPECT_EQ(rows("_LinkIMG.db", {"URL"}), QStringList{QString::fromLatin1(tooLong)});
    EXPECT_EQ(log.errors, QStringList(2, "Path Too Long : " + QString::fromLatin1(tooLong)));
}

} // namespace
