/*
 * Tests the list tables behind TDM3: list numbering, mark toggling, emptying and counting, and
 * DM3Create opening _List, _Link, _LinkIMG and _host. Most tests use the ListsTest fixture's dm3,
 * writers and rows helper. The create tests build their own ProgramStart on a scratch directory,
 * with or without a password, so that a later start reopens the same Photo file. DM3Create reports
 * each table it cannot open through a callback, and openTables reads back which cursors ended up
 * active.
 */
#include "tests/support/ListsFixture.h"

#include "platform/db/DatabaseError.h"

#include <QFile>

using collect::opInsert;

namespace {

// The order in which DM3Create's messages name the tables; the password test matches each message
// to a table by its position.
const QStringList kListTables{"_List", "_Link", "_LinkIMG", "_host"};

// Appends and posts one row at once on a cursor the caller has already opened, so the row exists
// before the caller's next write.
void addFile(db::Table &files, const QString &path, const QString &mark)
{
    files.Insert();
    files.FieldByName("フルパス名").setAsString(path);
    files.FieldByName("印").setAsString(mark);
    files.Post();
}

// The errors DM3Create reports, one per table that could not be opened.
QStringList createErrors(collect::TDM3 &dm3)
{
    QStringList errors;
    dm3.DM3Create([&](const QString &message) { errors << message; });
    return errors;
}

// Names of the active list cursors, as each table reports its own name; the missing-table test
// expects the list and link tables with a .db suffix.
QStringList openTables(ProgramStart &start)
{
    QStringList open;
    for (db::Table *t : {&start.dm3.TaList, &start.dm3.TaLink, &start.dm3.TaLinkImg, &start.dm3.TaHost})
        if (t->Active())
            open << t->TableName();
    return open;
}

} // namespace

// NextListNo gives one past the highest No still listed, not one past the row count. Once rows 1
// and 2 are deleted and only No 41 remains, it gives 42, and the next picture write takes that
// number. It also clears the cursor's index name, and an emptied table starts again at 1.
TEST_F(ListsTest, NextListNoFollowsTheLastNumber)
{
    EXPECT_EQ(dm3.NextListNo(dm3.TaLink3), 1);
    EXPECT_EQ(dm3.NextListNo(dm3.TaLinkImg3), 1);
    for (const QByteArray url : {"http://h/1.jpg", "http://h/2.jpg"})
        ASSERT_TRUE(writers.WritePictureRecord("h", url, opInsert, core::mdNotVisited));
    {
        db::Table t(start.session, "_LinkIMG");
        t.Open();
        t.Insert();
        t.FieldByName("No").setAsInteger(41);
        t.FieldByName("URL").setAsString("http://h/41.jpg");
        t.Post();
        // Deletes the first row twice; the remaining row is No 41, as the later row check shows.
        for (int deleted = 0; deleted < 2; ++deleted) {
            t.First();
            t.Delete();
        }
    }
    dm3.TaLinkImg3.Open();
    dm3.TaLinkImg3.setIndexName("KeyURL");
    EXPECT_EQ(dm3.NextListNo(dm3.TaLinkImg3), 42);
    EXPECT_EQ(dm3.TaLinkImg3.IndexName(), QString());
    ASSERT_TRUE(writers.WritePictureRecord("h", "http://h/next.jpg", opInsert, core::mdNotVisited));
    EXPECT_EQ(rows("_LinkIMG", {"No"}), QStringList({"41", "42"}));
    dm3.EmptyListTable(dm3.TaLinkImg);
    EXPECT_EQ(dm3.NextListNo(dm3.TaLinkImg3), 1);
}

// Any non-empty mark, not only 〆, is cleared; only an empty mark becomes 〆.
TEST_F(ListsTest, ToggleMarkFlipsBetweenTheMarkAndEmpty)
{
    struct Case {
        QString before;
        QString after;
    } cases[] = {{"", "〆"}, {"〆", ""}, {"x", ""}, {"ab", ""}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.before.toStdString());
        dm3.EmptyListTable(dm3.TaList);
        dm3.EmptyListTable(dm3.TaLinkImg);
        addFile(dm3.TaList, "/p/a.jpg", c.before);
        ASSERT_TRUE(writers.WritePictureRecord("h", "http://h/a.jpg", opInsert, core::mdNotVisited));
        {
            db::Table t(start.session, "_LinkIMG");
            t.Open();
            t.Edit();
            t.FieldByName("印").setAsString(c.before);
            t.Post();
        }
        // The mark was set through a separate cursor, so TaLinkImg must re-read its row before
        // ToggleMark flips it.
        dm3.TaLinkImg.Refresh();
        dm3.ToggleMark(dm3.TaList);
        dm3.ToggleMark(dm3.TaLinkImg);
        EXPECT_EQ(rows("_List", {"印"}), QStringList{c.after});
        EXPECT_EQ(rows("_LinkIMG", {"印"}), QStringList{c.after});
    }
    expectNoPendingRow();
}

// Rows written through TaList2 are counted through TaList, which CountRows leaves at its end.
// After EmptyListTable the table stays open, and the other cursor counts none.
TEST_F(ListsTest, EmptyListTableAndCountRows)
{
    dm3.TaList2.Open();
    for (const QString path : {"/p/a.jpg", "/p/b.jpg", "/p/c.jpg"})
        addFile(dm3.TaList2, path, "");
    EXPECT_EQ(dm3.CountRows(dm3.TaList), 3);
    EXPECT_TRUE(dm3.TaList.Eof());
    dm3.EmptyListTable(dm3.TaList);
    EXPECT_TRUE(dm3.TaList.Active());
    EXPECT_EQ(dm3.CountRows(dm3.TaList2), 0);
}

// A start with a password on a file made without one protects all four list tables, and later
// starts open them only with that password. Failed opens name every table in order without echoing
// the password, and the password's bytes do not appear in the file.
TEST(ListTablesCreate, ATablePasswordProtectsTheListsOfAnExistingFile)
{
    support::ScratchDir dir;
    const QString password = "Secret7";
    const auto digests = [](ProgramStart &start) {
        QStringList protectedTables;
        db::Database &db = start.session.database("Photo");
        for (const QString &table : db.tableNames())
            if (!db.tablePasswordDigest(table).isEmpty())
                protectedTables << table;
        // Sorted case-insensitively, so the expected order is _host, _Link, _LinkIMG, _List.
        protectedTables.sort(Qt::CaseInsensitive);
        return protectedTables;
    };
    {
        ProgramStart before(dir.path(), "");
        EXPECT_EQ(createErrors(before.dm3), QStringList());
        EXPECT_EQ(digests(before), QStringList());
    }
    {
        ProgramStart withPassword(dir.path(), password);
        EXPECT_EQ(createErrors(withPassword.dm3), QStringList());
        EXPECT_EQ(openTables(withPassword).size(), 4);
        EXPECT_EQ(digests(withPassword), QStringList({"_host", "_Link", "_LinkIMG", "_List"}));
        EXPECT_EQ(withPassword.session.passwords(), QStringList{password});
    }
    struct Case {
        const char *what;
        QString password;
        bool opens;
    } cases[] = {
        {"without the password", "", false},
        {"with another password", "Other12", false},
        {"with the password again", password, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ProgramStart later(dir.path(), c.password);
        const QStringList errors = createErrors(later.dm3);
        if (c.opens) {
            EXPECT_EQ(errors, QStringList());
            EXPECT_EQ(openTables(later).size(), 4);
        } else {
            ASSERT_EQ(errors.size(), kListTables.size()) << errors.join('\n').toStdString();
            for (qsizetype table = 0; table < errors.size(); ++table) {
                EXPECT_TRUE(errors[table].contains(kListTables[table])) << errors[table].toStdString();
                EXPECT_FALSE(errors[table].contains(password));
            }
            EXPECT_EQ(openTables(later), QStringList());
        }
    }
    QFile file(dir.file("Photo.sqlite"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains(password.toLatin1()));
}

// With _LinkIMG dropped, DM3Create reports only that table and still opens the other three.
// Picture writes then throw a DatabaseError while page writes succeed, with and without a
// password.
TEST(ListTablesCreate, AMissingTableIsNamedAndTheOthersAreStillOpened)
{
    for (const QString password : {"", "Secret7"}) {
        SCOPED_TRACE(password.toStdString());
        support::ScratchDir dir;
        ProgramStart start(dir.path(), password);
        start.session.database("Photo").dropTable("_LinkIMG");
        const QStringList errors = createErrors(start.dm3);
        ASSERT_EQ(errors.size(), 1) << errors.join('\n').toStdString();
        EXPECT_TRUE(errors[0].contains("_LinkIMG")) << errors[0].toStdString();
        EXPECT_EQ(openTables(start), QStringList({"_List.db", "_Link.db", "_host"}));
        RecordingLog log;
        const core::ModeWords words = core::standardModeWords();
        collect::ListWriters writers(start.dm3, words, log);
        EXPECT_THROW(writers.WritePictureRecord("h", "http://h/a.jpg", opInsert, core::mdNotVisited), db::DatabaseError);
        EXPECT_TRUE(writers.WriteLinkRecord("h", "http://h/", opInsert, core::mdNotVisited, 0));
    }
}
