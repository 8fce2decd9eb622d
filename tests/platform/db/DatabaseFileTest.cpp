// The data file: reopening, shipped schema, passwords, values that look like
// SQL, and files that are not usable databases.

#include "tests/platform/db/DbFixture.h"

#include "data/ShippedSchema.h"
#include "platform/db/AnsiWidth.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/PasswordDigest.h"
#include "platform/db/Query.h"
#include "tests/support/ScratchMount.h"

#include <QElapsedTimer>
#include <QFile>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file that cannot be opened reads as empty.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// True only when the action throws a DatabaseError whose message contains part. No throw gives
// false; any other exception passes through.
bool messageContains(const std::function<void()> &action, const QString &part)
{
    try {
        action();
    } catch (const db::DatabaseError &e) {
        return e.message().contains(part);
    }
    return false;
}

} // namespace

TEST_F(DbTest, ReopeningKeepsRowsAndFieldDefinitions)
{
    makeItems();
    {
        db::Table t(*session, "Items");
        t.Open();
        addItem(t, 1, "写真", "http://a/b");
        t.Append();
        t.FieldByName("No").setAsInteger(2);
        t.FieldByName("URL").setAsString("c");
        t.FieldByName("When").setAsDateTime(QDateTime(QDate(2026, 12, 15), QTime(0, 0)));
        t.Post();
    }
    // A new session on the same folder opens the file again, and the table is looked up under
    // another spelling of its name.
    session = std::make_unique<db::Session>(dir.path());
    db::Table t(*session, "ITEMS.db");
    t.Open();
    ASSERT_EQ(t.FieldCount(), 4);
    EXPECT_EQ(t.Fields(0).FieldName(), "No");
    EXPECT_TRUE(t.Fields(0).Required());
    EXPECT_EQ(t.Fields(1).DataType(), db::FieldType::String);
    EXPECT_EQ(t.Fields(1).Size(), 10);
    EXPECT_EQ(t.Fields(3).DataType(), db::FieldType::Date);
    // Index names are found regardless of case.
    ASSERT_NE(t.indexDefs().Find("keyurl"), nullptr);
    EXPECT_TRUE(t.indexDefs().Find("KeyURL")->unique);
    EXPECT_EQ(walk(t, "Name"), QStringList({"写真", ""}));
    t.Last();
    EXPECT_EQ(t.FieldByName("When").AsDateTime().date(), QDate(2026, 12, 15));
    EXPECT_EQ(t.FieldByName("When").AsString(), "2026/12/15");
    // A blank date reads as a null one, which writes back as blank.
    t.First();
    t.Edit();
    t.FieldByName("When").setAsDateTime(t.FieldByName("When").AsDateTime());
    t.Post();
    EXPECT_TRUE(t.FieldByName("When").IsNull());
    t.Edit();
    // A date that is not on the calendar is refused as it is set; Cancel then ends the edit.
    EXPECT_THROW(t.FieldByName("When").setAsString("2026/02/30"), db::DatabaseError);
    t.Cancel();
}

TEST_F(DbTest, TypedFieldsRoundTrip)
{
    db::Table t(*session, "Typed");
    t.fieldDefs().Add("S", db::FieldType::SmallInt);
    t.fieldDefs().Add("L", db::FieldType::LargeInt);
    t.fieldDefs().Add("F", db::FieldType::Float);
    t.fieldDefs().Add("B", db::FieldType::Boolean);
    t.fieldDefs().Add("M", db::FieldType::Memo, 1);
    t.fieldDefs().Add("G", db::FieldType::Blob, 1);
    t.fieldDefs().Add("T", db::FieldType::DateTime);
    t.CreateTable();
    t.Open();
    t.Append();
    // 32768 is one past the SmallInt range, while -32768 is its lowest value and is kept.
    EXPECT_THROW(t.FieldByName("S").setAsInteger(32768), db::DatabaseError);
    t.FieldByName("S").setAsInteger(-32768);
    // This double equals 2 to the 63rd, one past the largest LargeInt. Five billion, set next,
    // does not fit in 32 bits.
    EXPECT_THROW(t.FieldByName("L").setAsFloat(9223372036854775808.0), db::DatabaseError);
    const qint64 fileSize = 5'000'000'000;
    t.FieldByName("L").setAsLargeInt(fileSize);
    t.FieldByName("F").setAsFloat(2.5);
    t.FieldByName("B").setAsBoolean(true);
    t.FieldByName("M").setAsString(QString(10000, QChar(u'長')));
    // The explicit length keeps the leading zero byte, where a plain C string would end.
    const QByteArray bytes("\x00\xff\x10 jpeg", 9);
    t.FieldByName("G").setAsBytes(bytes);
    const QDateTime when(QDate(2026, 1, 2), QTime(3, 4, 5, 6));
    t.FieldByName("T").setAsDateTime(when);
    t.Post();
    // Closing and reopening makes the table read the stored values back; the query reads them a
    // second way.
    t.Close();
    t.Open();
    db::Query q(*session);
    q.setSQL("SELECT * FROM \"Typed\"");
    q.Open();
    for (db::Dataset *read : std::initializer_list<db::Dataset *>{&t, &q}) {
        EXPECT_EQ(read->FieldByName("S").AsInteger(), -32768);
        EXPECT_EQ(read->FieldByName("L").AsLargeInt(), fileSize);
        EXPECT_DOUBLE_EQ(read->FieldByName("F").AsFloat(), 2.5);
        EXPECT_TRUE(read->FieldByName("B").AsBoolean());
        EXPECT_EQ(read->FieldByName("M").AsString(), QString(10000, QChar(u'長')));
        EXPECT_EQ(read->FieldByName("G").AsBytes(), bytes);
        EXPECT_EQ(read->FieldByName("T").AsDateTime(), when);
    }
}

// Blobs of a picture's size are written into their rows rather than copied through the statement;
// they come back whole, on insert and on edit, and a row that is refused leaves none behind.
TEST_F(DbTest, LargeBlobsAreWrittenWholeWithTheirRow)
{
    db::Table t(*session, "Pictures");
    t.fieldDefs().Add("No", db::FieldType::Integer, 0, true);
    t.fieldDefs().Add("Data", db::FieldType::Blob, 1);
    t.fieldDefs().Add("Small", db::FieldType::Blob, 1);
    t.indexDefs().Add("", {"No"}, true);
    t.CreateTable();
    t.Open();
    // Each byte depends on its position modulo 251, so a chunk written to the wrong place or left
    // out changes the result.
    const auto pattern = [](qsizetype size, char seed) {
        QByteArray bytes(size, Qt::Uninitialized);
        for (qsizetype i = 0; i < size; ++i)
            bytes[i] = char(seed + i % 251);
        return bytes;
    };
    const auto stored = [this] {
        db::Query q(*session);
        q.setSQL("SELECT \"Data\", \"Small\" FROM \"Pictures\" ORDER BY \"No\"");
        q.Open();
        QList<QByteArray> seen;
        for (q.First(); !q.Eof(); q.Next())
            seen << q.FieldByName("Data").AsBytes() << q.FieldByName("Small").AsBytes();
        return seen;
    };
    // 3 MiB and 2 MiB plus 7 bytes, so the second size is not a round number.
    const QByteArray first = pattern(3 << 20, 'a');
    const QByteArray second = pattern((2 << 20) + 7, 'b');
    t.Append();
    t.FieldByName("No").setAsInteger(1);
    t.FieldByName("Data").setAsBytes(first);
    t.FieldByName("Small").setAsBytes("small");
    t.Post();
    EXPECT_EQ(stored(), (QList<QByteArray>{first, "small"}));

    t.Edit();
    t.FieldByName("Data").setAsBytes(second);
    t.Post();
    EXPECT_EQ(stored(), (QList<QByteArray>{second, "small"}));

    t.Append();
    t.FieldByName("No").setAsInteger(1);
    t.FieldByName("Data").setAsBytes(first);
    // No 1 is already stored, so the post is refused. Cancel leaves the stored row just as the
    // edit made it.
    EXPECT_THROW(t.Post(), db::KeyViolation);
    t.Cancel();
    EXPECT_EQ(stored(), (QList<QByteArray>{second, "small"}));
}

// A result keeps its values however long they are and however often the query runs, the
// longer results before the shorter and after.
TEST_F(DbTest, QueryResultsHoldEveryValueAcrossRuns)
{
    db::Table t(*session, "Notes");
    t.fieldDefs().Add("No", db::FieldType::Integer);
    t.fieldDefs().Add("Text", db::FieldType::Memo, 1);
    t.fieldDefs().Add("Data", db::FieldType::Blob, 1);
    t.CreateTable();
    t.Open();
    // Every seventh row gets a null text and every other row a different long one. Only row 1
    // holds a 3 MiB blob.
    const auto text = [](int no) { return no % 7 == 0 ? QString() : QString(9000 + no, QChar(u'a' + no % 26)); };
    const auto data = [](int no) { return no == 1 ? QByteArray(3 << 20, '\x7f') : QByteArray::number(no); };
    constexpr int kRows = 300;
    for (int no = 1; no <= kRows; ++no) {
        t.Append();
        t.FieldByName("No").setAsInteger(no);
        t.FieldByName("Text").setAsString(text(no));
        t.FieldByName("Data").setAsBytes(data(no));
        t.Post();
    }
    db::Query q(*session);
    q.setSQL("SELECT No, Text, Data FROM \"Notes\" WHERE No >= :from ORDER BY No DESC");
    // The runs give 300, 101 and 299 rows. In descending order the 3 MiB blob of row 1 is the last
    // value read on the first run; the second run leaves it out and the third comes after it.
    for (int from : {1, 200, 2}) {
        SCOPED_TRACE(from);
        q.Close();
        q.setParam("from", from);
        q.Open();
        ASSERT_EQ(q.RecordCount(), kRows - from + 1);
        for (int no = kRows; !q.Eof(); q.Next(), --no) {
            ASSERT_EQ(q.Fields(0).AsInteger(), no);
            EXPECT_EQ(q.Fields(1).AsString(), text(no));
            // An empty text reads back as null.
            EXPECT_EQ(q.Fields(1).IsNull(), text(no).isEmpty());
            EXPECT_EQ(q.Fields(2).AsBytes(), data(no));
        }
        // The last row in descending order is the lowest No, which is from itself.
        q.Last();
        EXPECT_EQ(q.Fields(2).AsBytes(), data(from));
    }
}

TEST(AnsiWidth, CountsCodePageBytes)
{
    struct Case {
        QString text;
        int width;
        int cut;
        QString truncated;
    } cases[] = {
        {"abc", 3, 2, "ab"},
        {"あいうえおか", 12, 10, "あいうえお"},
        {"aあいうえお", 11, 10, "aあいうえ"},
        {"ｱｲｳｴｵｶｷｸｹｺｻ", 11, 10, "ｱｲｳｴｵｶｷｸｹｺ"},
        {"〆", 2, 1, ""},
        {QString::fromUcs4(U"\U0001F600x"), 3, 2, QString::fromUcs4(U"\U0001F600")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(db::ansiWidth(c.text), c.width);
        EXPECT_EQ(db::truncateToWidth(c.text, c.cut), c.truncated);
    }
}

TEST_F(DbTest, AlphaValuesAreCutAtTheirWidth)
{
    makeItems();
    db::Table t(*session, "Items");
    t.Open();
    addItem(t, 1, "あいうえおか");
    t.First();
    // Name has width 10, so six characters of width two are cut to the five that fit.
    EXPECT_EQ(t.FieldByName("Name").AsString(), "あいうえお");
}

TEST(FieldDefs, RefusesWhatTheDefinitionListRefuses)
{
    struct Case {
        QString name;
        db::FieldType type;
        int size;
        bool accepted;
    } cases[] = {
        {"A", db::FieldType::String, 20, true},   {"B", db::FieldType::String, 0, false},
        {"C", db::FieldType::String, 8193, false}, {"D", db::FieldType::Integer, 10, false},
        {"E", db::FieldType::Date, 0, true},      {"F", db::FieldType::Memo, 240, true},
        {"a", db::FieldType::Integer, 0, false},  {"", db::FieldType::Integer, 0, false},
    };
    // defs is shared by all cases, so each Add also meets the fields that earlier cases added.
    db::FieldDefs defs;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        bool accepted = true;
        try {
            defs.Add(c.name, c.type, c.size);
        } catch (const db::DatabaseError &) {
            accepted = false;
        }
        EXPECT_EQ(accepted, c.accepted);
    }
}

TEST_F(DbTest, EngineRefusesTooLongAlphaAtCreation)
{
    db::Table t(*session, "Wide");
    // FieldDefs accepts a width of 8000, but creation refuses it, and the table is left absent.
    t.fieldDefs().Add("W", db::FieldType::String, 8000);
    EXPECT_THROW(t.CreateTable(), db::DatabaseError);
    EXPECT_FALSE(t.Exists());
}

TEST_F(DbTest, ValuesThatLookLikeSqlAreOnlyData)
{
    makeItems();
    db::Table t(*session, "Items");
    t.Open();
    const QStringList nasty{"'; DROP TABLE Items; --", "a\"b", "100%", "_x_", "\\'", "x' OR '1'='1"};
    int no = 1;
    for (const QString &v : nasty)
        addItem(t, no++, QVariant(), v);
    t.setIndexName("KeyURL");
    for (const QString &v : nasty)
        EXPECT_TRUE(t.FindKey({v})) << v.toStdString();
    // "%" is looked up as plain text, so it matches nothing even though "100%" is stored.
    EXPECT_FALSE(t.FindKey({"%"}));
    EXPECT_EQ(t.RecordCount(), nasty.size());

    db::Query q(*session);
    q.setSQL("SELECT No FROM \"Items\" WHERE URL = :u");
    // Bound as a value, the text matches only the one row that holds it. The next value was never
    // stored and matches none.
    q.setParam("u", "x' OR '1'='1");
    q.Open();
    EXPECT_EQ(q.RecordCount(), 1);
    q.Close();
    q.setParam("u", "' OR 1=1 --");
    q.Open();
    EXPECT_EQ(q.RecordCount(), 0);
}

TEST_F(DbTest, QueryBindsParametersAndKnowsFieldTypes)
{
    makeItems();
    db::Table t(*session, "Items");
    t.Open();
    for (int i = 1; i <= 5; ++i)
        addItem(t, i, QString("n%1").arg(i));
    db::Query q(*session);
    q.setSQL("SELECT No, Name, \"When\" FROM \"Items\" WHERE No >= :low ORDER BY No DESC");
    // Opening while the parameter is still unbound throws, naming it.
    EXPECT_TRUE(messageContains([&] { q.Open(); }, ":low"));
    // A parameter is found with a leading colon and in any case. No >= 4 leaves 5 and then 4, in
    // descending order.
    q.setParam(":LOW", 4);
    q.Open();
    EXPECT_EQ(q.RecordCount(), 2);
    EXPECT_EQ(q.FieldByName("no").AsInteger(), 5);
    EXPECT_EQ(q.FieldByName("When").DataType(), db::FieldType::Date);
    q.Next();
    EXPECT_EQ(q.FieldByName("Name").AsString(), "n4");
    q.Next();
    EXPECT_TRUE(q.Eof());
    // A query's fields take no values.
    EXPECT_THROW(q.FieldByName("Name").setAsString("x"), db::DatabaseError);

    db::Query update(*session);
    update.setSQL("UPDATE \"Items\" SET Name = :n WHERE No <= :k");
    update.setParam("n", "changed");
    update.setParam("k", 2);
    // ExecSQL gives the count of rows changed, here No 1 and 2. The open table shows them only
    // after Refresh.
    EXPECT_EQ(update.ExecSQL(), 2);
    t.Refresh();
    EXPECT_EQ(walk(t, "Name"), QStringList({"changed", "changed", "n3", "n4", "n5"}));
}

TEST_F(DbTest, ShippedSchemaFillsANewFileOnly)
{
    const QByteArray schema = R"({"tables":[{"name":"_Model.DB",
        "fields":[{"name":"DB名称","type":"alpha","size":20},{"name":"項目連番","type":"integer"}],
        "indexes":[],
        "rows":[{"DB名称":"_Photo","項目連番":1},{"DB名称":"_Photo","項目連番":2}]}]})";
    // On a new file the schema creates the table and fills in both rows.
    session->setShippedSchema("Photo", schema);
    {
        db::Table t(*session, "_model");
        t.Open();
        EXPECT_EQ(walk(t, "項目連番"), QStringList({"1", "2"}));
        t.Delete();
    }
    // An existing file is never refilled.
    session = std::make_unique<db::Session>(dir.path());
    session->setShippedSchema("photo", schema);
    db::Table t(*session, "_Model");
    t.Open();
    EXPECT_EQ(t.RecordCount(), 1);
}

// A field that counts bytes holds one-byte-per-character text whole up to its width and refuses
// more; a file made with narrower fields takes the shipped widths and keeps its rows.
TEST_F(DbTest, ByteCountedTextIsHeldWholeOrRefusedAndOldFilesAreWidened)
{
    // Builds a schema of one text field of the given width; bytes adds the flag that makes the
    // width count bytes.
    const auto schema = [](int size, bool bytes) {
        return QByteArray(R"({"tables":[{"name":"Addr","fields":[{"name":"URL","type":"alpha","size":)")
            + QByteArray::number(size) + (bytes ? R"(,"bytes":true)" : "") + R"(}],"indexes":[]}]})";
    };
    session->setShippedSchema("Photo", schema(10, false));
    {
        db::Table t(*session, "Addr");
        t.Open();
        t.Append();
        t.FieldByName("URL").setAsString(QString::fromLatin1("\xe5\xe5\xe5\xe5\xe5\xe5\xe5\xe5"));
        t.Post();
        EXPECT_EQ(t.FieldByName("URL").AsString().size(), 5) << "the code page counts these twice and cuts";
    }
    // Reopened with the byte-counted 8192 schema, the file keeps its row and the field takes the
    // new width.
    session = std::make_unique<db::Session>(dir.path());
    session->setShippedSchema("Photo", schema(8192, true));
    db::Table t(*session, "Addr");
    t.Open();
    EXPECT_EQ(t.RecordCount(), 1);
    EXPECT_EQ(t.FieldByName("URL").Size(), 8192);
    // 8192 one-byte characters fill the field exactly and are kept whole; one character more is
    // refused as it is set.
    const QString whole = QString::fromLatin1(QByteArray(8192, '\xe5'));
    t.Append();
    t.FieldByName("URL").setAsString(whole);
    t.Post();
    EXPECT_EQ(t.FieldByName("URL").AsString(), whole);
    t.Append();
    EXPECT_THROW(t.FieldByName("URL").setAsString(whole + "x"), db::DatabaseError);
    t.Cancel();
    EXPECT_EQ(db::byteWidth(QString::fromUtf8("a\xc3\xa9\xe5\x86\x99\xf0\x9f\x98\x80")), 1 + 1 + 3 + 4);
}

// A whole-number field of an older file takes the 64-bit range the program now ships.
TEST_F(DbTest, OldIntegerFieldsTakeTheShippedLargeRange)
{
    const auto schema = [](const char *type) {
        return QByteArray(R"({"tables":[{"name":"Files","fields":[{"name":"Size","type":")") + type
            + R"("}],"indexes":[]}]})";
    };
    // 3 GiB does not fit in 32 bits, so the integer field refuses it.
    constexpr qint64 threeGiB = 3LL << 30;
    session->setShippedSchema("Photo", schema("integer"));
    {
        db::Table t(*session, "Files");
        t.Open();
        t.Append();
        t.FieldByName("Size").setAsInteger(7);
        t.Post();
        t.Append();
        EXPECT_THROW(t.FieldByName("Size").setAsLargeInt(threeGiB), db::DatabaseError);
        t.Cancel();
    }
    session = std::make_unique<db::Session>(dir.path());
    // Under the largeint schema the old row 7 is kept, and the field now holds the 3 GiB value.
    session->setShippedSchema("Photo", schema("largeint"));
    db::Table t(*session, "Files");
    t.Open();
    EXPECT_EQ(walk(t, "Size"), QStringList({"7"}));
    t.Append();
    t.FieldByName("Size").setAsLargeInt(threeGiB);
    t.Post();
    EXPECT_EQ(t.FieldByName("Size").AsLargeInt(), threeGiB);
}

TEST_F(DbTest, ProtectedTableNeedsAPasswordOfTheSession)
{
    makeItems();
    session->database("Photo").setTablePassword("Items", "Secret7");
    db::Table t(*session, "Items");
    // Without the password the open fails, with a message naming the table, and EmptyTable is
    // refused too.
    EXPECT_TRUE(messageContains([&] { t.Open(); }, "Items"));
    EXPECT_THROW(t.EmptyTable(), db::DatabaseError);
    // A wrong password added to the session does not help. Adding the right one lets the open
    // succeed, and removing all of them refuses it again.
    session->AddPassword("wrong");
    EXPECT_THROW(t.Open(), db::DatabaseError);
    session->AddPassword("Secret7");
    t.Open();
    EXPECT_TRUE(t.Active());
    t.Close();
    session->RemoveAllPasswords();
    EXPECT_THROW(t.Open(), db::DatabaseError);
    // The file holds no plain copy of the password's text.
    EXPECT_FALSE(readAll(session->fileOf("Photo")).contains("Secret7"));
}

TEST(PasswordDigest, SaltedDigestsAndLegacyText)
{
    // An empty password gives an empty digest.
    EXPECT_EQ(db::digestPassword(""), "");
    const QString a = db::digestPassword("pass");
    const QString b = db::digestPassword("pass");
    EXPECT_NE(a, b); // a fresh salt each time
    EXPECT_TRUE(db::isPasswordDigest(a));
    EXPECT_FALSE(a.contains("pass"));
    EXPECT_TRUE(db::passwordMatches(a, "pass"));
    EXPECT_FALSE(db::passwordMatches(a, "Pass"));
    // A stored value that is not a digest is compared with the password as plain text, exactly.
    EXPECT_TRUE(db::passwordMatches("oldplain", "oldplain"));
    EXPECT_FALSE(db::passwordMatches("oldplain", "oldplai"));
}

TEST_F(DbTest, AFileThatIsNotADatabaseIsLeftAlone)
{
    const QString path = session->fileOf("Photo");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    const QByteArray junk = QByteArray("this is not a database\n").repeated(200);
    f.write(junk);
    f.close();
    // Asking for the database fails with a message naming the path, and the file's bytes stay as
    // they were.
    EXPECT_TRUE(messageContains([&] { session->database("Photo"); }, path));
    EXPECT_EQ(readAll(path), junk);
}

TEST_F(DbTest, ALockedFileFailsWithinTheBusyWait)
{
    // The busy wait is 200 ms, while the other connection holds an exclusive lock, so the post
    // fails with a message naming the file well within 5 s.
    session->setBusyTimeout(200);
    makeItems();
    db::Table t(*session, "Items");
    t.Open();
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(session->fileOf("Photo")).constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    QElapsedTimer timer;
    timer.start();
    t.Append();
    t.FieldByName("No").setAsInteger(1);
    EXPECT_TRUE(messageContains([&] { t.Post(); }, session->fileOf("Photo")));
    EXPECT_LT(timer.elapsed(), 5000);
    t.Cancel();
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // Once the lock is released, writes succeed. A count of 1 shows that the refused post left no
    // row.
    addItem(t, 1, "after");
    EXPECT_EQ(t.RecordCount(), 1);
}

TEST_F(DbTest, AReadOnlyFileRefusesWritesWithAClearError)
{
    // File permissions do not bind root; a read-only file system does.
    support::ScratchMount disk(4 * 1024 * 1024);
    // An empty failure() means the scratch file system was mounted. Otherwise the test falls back
    // to file permissions, which bind anyone but root.
    const bool readOnlyMount = disk.failure().isEmpty();
    if (!readOnlyMount && geteuid() == 0)
        GTEST_SKIP() << "file permissions do not bind root, and " << disk.failure().toStdString();
    const QString folder = readOnlyMount ? disk.path() : dir.path();
    session = std::make_unique<db::Session>(folder);
    makeItems();
    const QString path = session->fileOf("Photo");
    // Replacing the session closes the file, so it can be made read-only.
    session = std::make_unique<db::Session>(folder); // closes the file
    if (readOnlyMount)
        ASSERT_TRUE(disk.remountReadOnly());
    else
        QFile::setPermissions(path, QFileDevice::ReadOwner);
    const QByteArray before = readAll(path);
    db::Table t(*session, "Items");
    // Whichever step fails, its message must name the file, and the file's bytes must stay
    // unchanged.
    bool failedClearly = messageContains([&] {
        t.Open();
        t.Append();
        t.FieldByName("No").setAsInteger(1);
        t.Post();
    }, path);
    EXPECT_TRUE(failedClearly);
    EXPECT_EQ(readAll(path), before);
    t.Close();
    session.reset();
}

TEST_F(DbTest, TheDataFileAndItsCompanionsAreReadableByTheUserAlone)
{
    // With umask 022 a new file would normally be readable by all. The file and its -wal and -shm
    // companions must still come out as 0600.
    const mode_t previousMask = ::umask(022);
    makeItems();
    db::Table t(*session, "Items");
    t.Open();
    addItem(t, 1, "one");
    const QString path = session->fileOf("Photo");
    for (const QString &file : {path, path + "-wal", path + "-shm"}) {
        struct stat info {};
        EXPECT_EQ(::stat(QFile::encodeName(file).constData(), &info), 0) << file.toStdString();
        EXPECT_EQ(info.st_mode & 0777, 0600u) << file.toStdString();
    }
    ::umask(previousMask);
}

TEST_F(DbTest, TheProgramsTablesAreCreatedInANewDataFile)
{
    session->setShippedSchema("Photo", data::shippedSchema());
    const QStringList expected{"_host", "_INDEX", "_ITEM", "_Link", "_LinkIMG", "_List", "_Model", "_PHOTO",
                               "Sample", "Sample_"};
    // Exactly these ten tables exist, with names matched without case.
    QStringList names = session->database("photo").tableNames();
    EXPECT_EQ(names.size(), expected.size());
    for (const QString &name : expected)
        EXPECT_TRUE(names.contains(name, Qt::CaseInsensitive)) << name.toStdString();

    // The ".DB" ending and the case are folded away when the table is looked up.
    db::Table links(*session, "_link.DB");
    links.Open();
    ASSERT_NE(links.indexDefs().Find("KeyURL"), nullptr);
    EXPECT_TRUE(links.indexDefs().Find("KeyURL")->unique);
    db::Table model(*session, "_Model.DB");
    model.Open();
    EXPECT_EQ(walk(model, "項目名"), QStringList({"分類", "タイトル", "ファイル名", "説明"}));
    db::Table layout(*session, "_PHOTO.DB");
    layout.Open();
    EXPECT_EQ(layout.Fields(0).DataType(), db::FieldType::SmallInt);
    EXPECT_NE(layout.indexDefs().Find("連番"), nullptr);
}

TEST_F(DbTest, ATableWhoseRowsCannotBeReadDoesNotCountAsOpen)
{
    makeItems();
    // The table is dropped directly in the engine, so its definition remains while its rows cannot
    // be read.
    session->database("Photo").exec(R"(DROP TABLE "Items")");
    db::Table t(*session, "Items.db");
    EXPECT_THROW(t.Open(), db::DatabaseError);
    EXPECT_FALSE(t.Active());
}

// A table name folds as the engine folds it: blanks at the ends and a ".db" ending go, and
// ASCII letters match without case; any other letter keeps its case, so "Ä" and "ä" are two
// tables, whichever of them was looked at first.
TEST_F(DbTest, TableNamesFoldBlanksTheDbEndingAndAsciiCaseOnly)
{
    const struct {
        QString a, b;
        bool same;
    } cases[] = {
        {"Items", " ITEMS.db ", true}, {"Items.DB", "items", true},  {"Items", "Items.db.db", false},
        {"Ärger", "ärger", false},     {"Ärger", "ÄRGER.DB", true},   {"Items", "Items_", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((c.a + " / " + c.b).toStdString());
        EXPECT_EQ(db::foldedTableName(c.a) == db::foldedTableName(c.b), c.same);
    }

    // Two tables are created, one for each spelling, and each reads back only its own row.
    for (const QString name : {"Ärger", "ärger"}) {
        db::Table t(*session, name);
        t.fieldDefs().Add("Who", db::FieldType::String, 10);
        t.CreateTable();
        t.Open();
        t.Append();
        t.FieldByName("Who").setAsString(name);
        t.Post();
    }
    for (const QString name : {"Ärger", "ärger"}) {
        db::Table t(*session, name);
        t.Open();
        EXPECT_EQ(walk(t, "Who"), QStringList{name});
    }
}

// A table's field names are the engine's columns now: a column renamed behind the catalogue's
// back shows by its new name; a table that is not there has none.
TEST_F(DbTest, FieldNamesAreTheColumnsTheEngineHasNow)
{
    makeItems();
    db::Database &file = session->database("Photo");
    // The name is folded before the engine is asked, and the columns come in their table order.
    EXPECT_EQ(file.fieldNames(" items.DB "), QStringList({"No", "Name", "URL", "When"}));
    file.exec(R"(ALTER TABLE "Items" RENAME COLUMN "Name" TO "Title")");
    EXPECT_EQ(file.fieldNames("Items"), QStringList({"No", "Title", "URL", "When"}));
    // A table that does not exist gives an empty list.
    EXPECT_EQ(file.fieldNames("Gone"), QStringList());
}
