/*
 * Tests ListWriters, which writes page rows to _Link, picture rows to _LinkIMG and host rows to
 * _host through the TDM3 cursors, logging to a RecordingLog. Each test drives the writers, then
 * reads the tables back through the fixture's rows helper, which joins the chosen fields with '|'.
 * An insert returns false for an address already listed, and an update returns false once the
 * address is gone. Engine errors are either logged or thrown, and expectNoPendingRow checks
 * afterwards that no cursor is left inserting or editing. FileLock and a small scratch mount
 * produce locked-file and full-disk failures.
 */
#include "tests/support/ListsFixture.h"

#include "platform/dataui/DataSource.h"
#include "platform/db/DatabaseError.h"
#include "tests/support/EventWait.h"
#include "tests/support/ScratchMount.h"

#include <QDate>
#include <QFile>
#include <sqlite3.h>
#include <functional>

using collect::AddressBytes;
using collect::opInsert;
using collect::opUpdate;

namespace {

// Today's date in the yyyy/MM/dd form the Date fields read back as, for rows written during the
// test.
const QString kToday = QDate::currentDate().toString("yyyy/MM/dd");

} // namespace

// The grids' data sources, which bring their cursors up to date after a write.
struct ListGrids {
    // Binds data sources to the page and picture cursors over the Photo database; a test keeps one
    // alive so it can wait for those cursors to catch up with the writes.
    explicit ListGrids(collect::TDM3 &dm3, db::Database &database)
        : links(dm3.TaLink, database), pictures(dm3.TaLinkImg, database)
    {
    }
    dataui::DataSource links;
    dataui::DataSource pictures;
};

TEST_F(ListsTest, InsertedRowsCarryNumberModeWordAndToday)
{
    ListGrids grids(dm3, start.session.database("Photo"));
    for (int mode = core::mdNotVisited; mode <= core::mdRegistered; ++mode) {
        const QByteArray url = "http://h.example/p" + QByteArray::number(mode);
        ASSERT_TRUE(writers.WriteLinkRecord("h.example", url, opInsert, core::LinkMode(mode), 2));
        ASSERT_TRUE(writers.WritePictureRecord("h.example", url + ".jpg", opInsert, core::LinkMode(mode)));
    }
    QStringList links;
    QStringList pictures;
    for (int mode = 0; mode <= 4; ++mode) {
        const QString url = QString("http://h.example/p%1").arg(mode);
        const QString tail = QString("|%1|%2|%3").arg(kToday).arg(mode).arg(words[size_t(mode)]);
        links << QString("%1|2|%2|h.example").arg(mode + 1).arg(url) + tail;
        pictures << QString("%1|h.example|%2.jpg").arg(mode + 1).arg(url) + tail + "|";
    }
    EXPECT_EQ(rows("_Link.db", {"No", "Link", "URL", "Host", "Date", "Mode", "Comment"}), links);
    EXPECT_EQ(rows("_LinkIMG.db", {"No", "Host", "URL", "Date", "Mode", "Comment", "印"}), pictures);
    // The grids were refreshed after the writes.
    support::waitFor([&] { return dm3.TaLink.RecordCount() == 5 && dm3.TaLinkImg.RecordCount() == 5; });
    EXPECT_EQ(dm3.TaLink.RecordCount(), 5);
    EXPECT_EQ(dm3.TaLinkImg.RecordCount(), 5);
}

// Each address is written as given, read back as bytes and compared with its listed form. Writing
// the listed form again is refused as a duplicate, an update through the given form finds the row,
// and deleting by the listed form succeeds once. Bytes that are not UTF-8 come back unchanged.
TEST_F(ListsTest, AddressesAreTrimmedThenNormalisedAndKeptAsBytes)
{
    struct Case {
        const char *what;
        QByteArray given;
        QByteArray listed;
    } cases[] = {
        {"blanks and controls", " \thttp://a.example:80/x/../y.html\r\n", "http://a.example/y.html"},
        {"a blank after the default port", " https://a.example:443 ", "https://a.example"},
        {"Shift-JIS bytes", "http://a.example/\x82\xa0\x83\x41.jpg", "http://a.example/\x82\xa0\x83\x41.jpg"},
        {"bytes that are no UTF-8", "http://a.example/\xff\xfe", "http://a.example/\xff\xfe"},
        {"their UTF-8 look-alike is another address", "http://a.example/\xef\xbf\xbd\xef\xbf\xbd",
         "http://a.example/\xef\xbf\xbd\xef\xbf\xbd"},
        {"trims to empty", "\x01 \x1f", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(writers.WritePictureRecord("a.example", c.given, opInsert, core::mdNotVisited));
        db::Table t(start.session, "_LinkIMG");
        t.Open();
        t.Last();
        EXPECT_EQ(AddressBytes(t.FieldByName("URL").AsString()), c.listed);
        EXPECT_FALSE(writers.WritePictureRecord("a.example", c.listed, opInsert, core::mdNotVisited));
        EXPECT_TRUE(writers.WritePictureRecord("a.example", c.given, opUpdate, core::mdEnded));
        // Deleting the row leaves no row for this address, so the second delete finds nothing.
        EXPECT_TRUE(dm3.DeletePictureUrl(c.listed));
        EXPECT_FALSE(dm3.DeletePictureUrl(c.listed));
    }
    EXPECT_TRUE(log.errors.isEmpty());
}

TEST_F(ListsTest, AnEmptyAddressWritesNothing)
{
    EXPECT_FALSE(writers.WriteLinkRecord("h", "", opInsert, core::mdNotVisited, 0));
    EXPECT_FALSE(writers.WritePictureRecord("h", "", opInsert, core::mdNotVisited));
    EXPECT_FALSE(writers.WritePictureRecord("h", "", opUpdate, core::mdEnded));
    EXPECT_EQ(dm3.CountRows(dm3.TaLink), 0);
    EXPECT_EQ(dm3.CountRows(dm3.TaLinkImg), 0);
    EXPECT_TRUE(log.normal.isEmpty());
    EXPECT_TRUE(log.errors.isEmpty());
}

// Once the picture row is ended and marked, inserts of the same addresses under another host are
// refused and change nothing. Host, Link distance, mode, word and mark all stay, and nothing is
// logged.
TEST_F(ListsTest, ADuplicateInsertLeavesTheListedRowAsItWas)
{
    const QByteArray url = "http://h.example/a.jpg";
    ASSERT_TRUE(writers.WritePictureRecord("h.example", url, opInsert, core::mdNotVisited));
    ASSERT_TRUE(writers.WritePictureRecord("h.example", url, opUpdate, core::mdEnded));
    dm3.TaLinkImg.First();
    dm3.ToggleMark(dm3.TaLinkImg);
    ASSERT_TRUE(writers.WriteLinkRecord("h.example", "http://h.example/", opInsert, core::mdStarted, 0));
    // Drops the lines logged by the setup writes, so the check below sees only what the duplicate
    // inserts log.
    log.normal.clear();

    EXPECT_FALSE(writers.WritePictureRecord("other.example", url, opInsert, core::mdNotVisited));
    EXPECT_FALSE(writers.WriteLinkRecord("other.example", "http://h.example/", opInsert, core::mdNotVisited, 3));

    EXPECT_EQ(rows("_LinkIMG", {"No", "Host", "Mode", "Comment", "印"}), QStringList{"1|h.example|3|終了|〆"});
    EXPECT_EQ(rows("_Link", {"No", "Host", "Link", "Mode", "Comment"}), QStringList{"1|h.example|0|1|開始"});
    EXPECT_TRUE(log.normal.isEmpty());
    expectNoPendingRow();
}

// Updates that pass another host and Link distance change only Mode and Comment; host, distance
// and the back-dated Date stay. Only the picture update logs an 'Update Done' line with the
// address and word.
TEST_F(ListsTest, AnUpdateChangesModeAndWordOnlyAndReportsPictures)
{
    ListGrids grids(dm3, start.session.database("Photo"));
    ASSERT_TRUE(writers.WriteLinkRecord("h.example", "http://h.example/p", opInsert, core::mdNotVisited, 2));
    ASSERT_TRUE(writers.WritePictureRecord("h.example", "http://h.example/a.jpg", opInsert, core::mdNotVisited));
    // Back-dates the single row of each table, so an update that rewrote Date would show.
    for (const QString table : {"_Link", "_LinkIMG"}) {
        db::Table t(start.session, table);
        t.Open();
        t.Edit();
        t.FieldByName("Date").setAsDateTime(QDate(2001, 2, 3).startOfDay());
        t.Post();
    }

    EXPECT_TRUE(writers.WriteLinkRecord("x", "http://h.example/p", opUpdate, core::mdEnded, 7));
    EXPECT_TRUE(writers.WritePictureRecord("x", "http://h.example/a.jpg", opUpdate, core::mdRegistered));
    EXPECT_EQ(rows("_Link", {"No", "Link", "Host", "Date", "Mode", "Comment"}),
              QStringList{"1|2|h.example|2001/02/03|3|終了"});
    EXPECT_EQ(rows("_LinkIMG", {"No", "Host", "Date", "Mode", "Comment"}),
              QStringList{"1|h.example|2001/02/03|4|登録済"});
    support::waitFor([&] { return dm3.TaLinkImg.FieldByName("Mode").AsInteger() == 4; });
    EXPECT_EQ(dm3.TaLinkImg.FieldByName("Mode").AsInteger(), 4) << "the grid shows the update";
    EXPECT_EQ(log.normal, QStringList{"Update Done http://h.example/a.jpg 登録済"});

    // A registration deleted the picture's row before the channel's completion.
    EXPECT_TRUE(dm3.DeletePictureUrl("http://h.example/a.jpg"));
    // This update, after the deletion, logs one 'Error' line with the address. The next call, an
    // update for a page address that was never listed, returns false and logs nothing.
    EXPECT_FALSE(writers.WritePictureRecord("h.example", "http://h.example/a.jpg", opUpdate, core::mdEnded));
    EXPECT_FALSE(writers.WriteLinkRecord("h.example", "http://h.example/q", opUpdate, core::mdEnded, 0));
    EXPECT_EQ(log.errors, QStringList{"Error http://h.example/a.jpg"});
    EXPECT_EQ(log.normal.size(), 1);
}

// UpdateHostLink gives the start host distance 0 and URL 0 and leaves a single row at distance 0.
// A previous start row is removed, a host listed further away is moved to 0, and hosts at other
// distances keep their rows.
TEST_F(ListsTest, StartHostTakesOverTheRowAtDistanceZero)
{
    struct Case {
        const char *what;
        std::vector<std::pair<QString, int>> listed; // host, distance
        QByteArray startHost;
        QStringList after; // Host|Link|URL in host order
    } cases[] = {
        {"empty list", {}, "a", {"a|0|0"}},
        {"a new start host", {{"a", 0}, {"b", 1}}, "c", {"b|1|5", "c|0|0"}},
        {"the same start host", {{"a", 0}, {"b", 1}}, "a", {"a|0|0", "b|1|5"}},
        {"a host already listed further away", {{"a", 0}, {"b", 1}, {"c", 2}}, "c", {"b|1|5", "c|0|0"}},
        {"listed further away, no start row", {{"b", 1}}, "b", {"b|0|0"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        dm3.EmptyListTable(dm3.TaHost);
        db::Table t(start.session, "_host");
        t.Open();
        for (const auto &[host, link] : c.listed) {
            t.Insert();
            t.FieldByName("Host").setAsString(host);
            t.FieldByName("Link").setAsInteger(link);
            // URL 5 on every seeded row shows which rows UpdateHostLink rewrote: those read back
            // with URL 0.
            t.FieldByName("URL").setAsInteger(5);
            t.Post();
        }
        EXPECT_TRUE(writers.UpdateHostLink(c.startHost, 0));
        EXPECT_EQ(rows("_host", {"Host", "Link", "URL"}), c.after);
        expectNoPendingRow();
    }
    // The last case moved b to distance 0; its row also reads Level 0, Image 0 and today's Date.
    EXPECT_EQ(rows("_host", {"Host", "Level", "Image", "Date"}).last(), "b|0|0|" + kToday);
}

// A second crawl starting from c.example replaces a.example's start row, while b.example,
// registered one step away, keeps distance 1.
TEST_F(ListsTest, TwoCrawlsFromDifferentHostsKeepOneStartRow)
{
    ASSERT_TRUE(writers.WriteLinkRecord("", "http://a.example/", opInsert, core::mdNotVisited, 0));
    writers.UpdateHostLink("a.example", 0);
    int level = 0;
    EXPECT_TRUE(writers.RegisterHost("b.example", level));
    ASSERT_TRUE(writers.WriteLinkRecord("b.example", "http://b.example/", opInsert, core::mdNotVisited, level));

    ASSERT_TRUE(writers.WriteLinkRecord("", "http://c.example/", opInsert, core::mdNotVisited, 0));
    writers.UpdateHostLink("c.example", 0);
    EXPECT_EQ(rows("_host", {"Host", "Link"}), QStringList({"b.example|1", "c.example|0"}));
    EXPECT_EQ(dm3.CountRows(dm3.TaLink), 3);
}

// A new host is listed at Link = level + 1 with URL 0 and today's date, and level is raised to
// that distance. For a known host, the URL count goes up by one, Date stays, and level is set to
// its listed distance. For known.example with level 5, the call returns false, level becomes 1 and
// URL goes from 4 to 5.
TEST_F(ListsTest, RegisterHostCountsKnownHostsAndListsNewOnesOneStepFurther)
{
    {
        db::Table t(start.session, "_host");
        t.Open();
        t.Insert();
        t.FieldByName("Host").setAsString("known.example");
        t.FieldByName("Link").setAsInteger(1);
        t.FieldByName("URL").setAsInteger(4);
        t.FieldByName("Level").setAsInteger(0);
        t.FieldByName("Image").setAsInteger(0);
        t.FieldByName("Date").setAsDateTime(QDate(2001, 2, 3).startOfDay());
        t.Post();
    }
    struct Case {
        QByteArray host;
        int levelIn;
        bool isNew;
        int levelOut;
        QString row; // Link|URL|Level|Image|Date
    } cases[] = {
        {"new.example", 2, true, 3, "3|0|0|0|" + kToday},
        {"known.example", 5, false, 1, "1|5|0|0|2001/02/03"},
        {"new.example", 0, false, 3, "3|1|0|0|" + kToday},
        {"first.example", 0, true, 1, "1|0|0|0|" + kToday},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.host.toStdString());
        int level = c.levelIn;
        EXPECT_EQ(writers.RegisterHost(c.host, level), c.isNew);
        EXPECT_EQ(level, c.levelOut);
        db::Table t(start.session, "_host");
        t.Open();
        ASSERT_TRUE(t.FindKey({QString::fromLatin1(c.host)}));
        QStringList values;
        for (const char *field : {"Link", "URL", "Level", "Image", "Date"})
            values << t.FieldByName(field).AsString();
        EXPECT_EQ(values.join('|'), c.row);
    }
    expectNoPendingRow();
}

// Another process holding the data file's write lock: every write fails at once.
class FileLock final {
public:
    // The 20 ms busy timeout makes the session give up quickly instead of waiting. The second
    // connection's exclusive transaction holds the write lock until the destructor rolls it back
    // and closes the connection.
    explicit FileLock(db::Session &session)
    {
        session.setBusyTimeout(20);
        sqlite3_open(QFile::encodeName(session.fileOf("Photo")).constData(), &other_);
        sqlite3_exec(other_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
    }
    ~FileLock()
    {
        sqlite3_exec(other_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other_);
    }

private:
    sqlite3 *other_ = nullptr;
};

// An empty host name is stored like any host: at level 1 it is new and listed at 2, and a second
// call finds it and sets level to that 2.
TEST_F(ListsTest, AnEmptyHostIsRegisteredLikeAnyOther)
{
    int level = 1;
    EXPECT_TRUE(writers.RegisterHost("", level));
    EXPECT_EQ(level, 2);
    EXPECT_FALSE(writers.RegisterHost("", level));
    EXPECT_EQ(level, 2);
    expectNoPendingRow();
}

// Each case fails in its own way, by a false return or a thrown exception, and a check follows
// each that no cursor is left inserting or editing. The tables keep only the rows written before
// the cases.
TEST_F(ListsTest, AFailedWriteLeavesNoCursorEditing)
{
    ASSERT_TRUE(writers.WriteLinkRecord("h", "http://h/", opInsert, core::mdNotVisited, 0));
    ASSERT_TRUE(writers.WritePictureRecord("h", "http://h/a.jpg", opInsert, core::mdNotVisited));
    writers.UpdateHostLink("h", 0);
    int level = 0;
    struct Case {
        const char *what;
        std::function<void()> write;
    } cases[] = {
        {"page address listed twice",
         [&] { EXPECT_FALSE(writers.WriteLinkRecord("h", "http://h/", opInsert, core::mdNotVisited, 0)); }},
        {"picture address listed twice",
         [&] { EXPECT_FALSE(writers.WritePictureRecord("h", "http://h/a.jpg", opInsert, core::mdNotVisited)); }},
        {"a mode without a word",
         [&] { EXPECT_THROW(writers.WriteLinkRecord("h", "http://h/b", opInsert, core::LinkMode(9), 0), std::out_of_range); }},
        {"a host while the file is locked", [&] {
             // The lock lives only for this case, so later cases write to an unlocked file.
             const FileLock lock(start.session);
             EXPECT_THROW(writers.RegisterHost("new", level), db::DatabaseError);
         }},
        {"a start host while the file is locked", [&] {
             const FileLock lock(start.session);
             EXPECT_THROW(writers.UpdateHostLink("other", 0), db::DatabaseError);
         }},
        {"a mark with no row", [&] {
             dm3.EmptyListTable(dm3.TaList);
             EXPECT_THROW(dm3.ToggleMark(dm3.TaList), db::DatabaseError);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.write();
        expectNoPendingRow();
    }
    EXPECT_EQ(rows("_Link", {"URL"}), QStringList{"http://h/"});
    EXPECT_EQ(rows("_LinkIMG", {"URL"}), QStringList{"http://h/a.jpg"});
    EXPECT_EQ(rows("_host", {"Host", "Link"}), QStringList{"h|0"});
    EXPECT_EQ(dm3.CountRows(dm3.TaList), 0);
}

// A duplicate insert returns false without an error line. Under another connection's lock, the
// page insert and the picture update each log one DB Error line naming the database file and the
// engine's 'database is locked'.
TEST_F(ListsTest, AWriterRefusedForAnotherReasonThanADuplicateNamesTheEngineError)
{
    ASSERT_TRUE(writers.WriteLinkRecord("h", "http://h/", opInsert, core::mdNotVisited, 0));
    ASSERT_TRUE(writers.WritePictureRecord("h", "http://h/a.jpg", opInsert, core::mdNotVisited));
    EXPECT_FALSE(writers.WriteLinkRecord("h", "http://h/", opInsert, core::mdNotVisited, 0));
    EXPECT_FALSE(writers.WritePictureRecord("h", "http://h/a.jpg", opInsert, core::mdNotVisited));
    EXPECT_TRUE(log.errors.isEmpty()) << "a duplicate is only 'already listed'";

    const FileLock lock(start.session);
    EXPECT_FALSE(writers.WriteLinkRecord("h", "http://h/new", opInsert, core::mdNotVisited, 0));
    EXPECT_TRUE(writers.WritePictureRecord("h", "http://h/a.jpg", opUpdate, core::mdStarted));
    ASSERT_EQ(log.errors.size(), 2);
    for (const QString &line : log.errors)
        EXPECT_TRUE(line.startsWith("DB Error : Database file ") && line.endsWith("database is locked")) << line.toStdString();
    expectNoPendingRow();
}

// Fills a 384 KiB scratch mount with picture rows of about 3 KB each inside one database batch.
// 400 such rows need far more room than the mount has, so some write is refused and the fill stops
// there. The writer logs the engine's disk-full error, and the batch raises the same error as a
// DatabaseError. The test is skipped where the mount cannot be made.
TEST(ListWritersOnAFullDisk, EachRefusedRowIsNamedAndAPageTransactionRaisesTheFirstError)
{
    support::ScratchMount disk(384 * 1024);
    if (!disk.failure().isEmpty())
        GTEST_SKIP() << disk.failure().toStdString();
    ProgramStart start(disk.path(), QString());
    // Any message from DM3Create fails the test, since every table must open before the disk
    // fills.
    start.dm3.DM3Create([](const QString &message) { ADD_FAILURE() << message.toStdString(); });
    core::ModeWords words = core::standardModeWords();
    RecordingLog log;
    collect::ListWriters writers(start.dm3, words, log);
    db::Database &database = start.session.database("Photo");

    // Rows accepted before the disk filled; at least one must fit.
    int listed = 0;
    const auto fill = [&] {
        for (int i = 0; i < 400; ++i) {
            const QByteArray url = "http://h/" + QByteArray(3000, 'a') + QByteArray::number(i) + ".jpg";
            if (!writers.WritePictureRecord("h", url, opInsert, core::mdNotVisited))
                return;
            ++listed;
        }
    };
    try {
        database.batch(fill);
        ADD_FAILURE() << "the disk never filled";
    } catch (const db::DatabaseError &error) {
        EXPECT_TRUE(error.message().startsWith("database or disk is full")) << error.message().toStdString();
    }
    ASSERT_FALSE(log.errors.isEmpty());
    EXPECT_TRUE(log.errors.first().startsWith("DB Error : database or disk is full")) << log.errors.first().toStdString();
    EXPECT_GT(listed, 0);
}
