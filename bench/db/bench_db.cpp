// The table cursor against raw SQLite doing the same work with the same
// durability (WAL, synchronous=NORMAL, one commit per row) in the same run.
// Each ratio is our time divided by the raw time.

#include "platform/db/Session.h"
#include "platform/db/Table.h"

#include <QDate>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <numeric>
#include <random>
#include <sqlite3.h>
#include <vector>

namespace {

int rowCount() { return qEnvironmentVariableIsSet("LUMADEX_BENCH_SMALL") ? 5000 : 100000; }
constexpr int kLookups = 10000;
constexpr int kRowSeeks = 100;

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

QString urlOf(int i) { return QStringLiteral("http://host%1.example/page/%2.html").arg(i % 997).arg(i); }

// The rows of a link-list-like table, the same on both sides.
struct Row {
    int no;
    int link;
    // URL and host are kept as UTF-8 bytes so the raw side binds them without conversion. The
    // cursor side decodes them back to QString.
    QByteArray url;
    QByteArray host;
};

Row rowOf(int i)
{
    return Row{i + 1, i % 7, urlOf(i).toUtf8(), QStringLiteral("host%1.example").arg(i % 997).toUtf8()};
}

// The raw SQLite side. The constructor opens the file and sets WAL with synchronous=NORMAL, so
// every later statement runs under the same durability as the cursor.
class RawDb {
public:
    explicit RawDb(const QString &path)
    {
        sqlite3_open(QFile::encodeName(path).constData(), &db_);
        // The WAL journal mode is stored in the database file. synchronous applies only to this
        // connection, which is why each new RawDb sets it again.
        exec("PRAGMA journal_mode=WAL");
        exec("PRAGMA synchronous=NORMAL");
    }
    ~RawDb() { sqlite3_close(db_); }
    void exec(const char *sql) { sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }
    // Length -1 makes SQLite read the SQL up to its terminating NUL. The caller owns the statement
    // and finalizes it before the RawDb closes, because sqlite3_close refuses a connection with
    // live statements.
    sqlite3_stmt *prepare(const char *sql)
    {
        sqlite3_stmt *s = nullptr;
        sqlite3_prepare_v2(db_, sql, -1, &s, nullptr);
        return s;
    }
    // Same seven columns and the same three indexes as OurDb::createLinkTable (No, URL and Link),
    // so each insert maintains the same index work on both sides.
    void createLinkTable()
    {
        exec("CREATE TABLE t(No INTEGER, Link INTEGER, URL TEXT, Host TEXT, Date TEXT, Mode INTEGER, "
             "Comment TEXT)");
        exec("CREATE UNIQUE INDEX t_pk ON t(No)");
        exec("CREATE UNIQUE INDEX t_url ON t(URL)");
        exec("CREATE INDEX t_link ON t(Link)");
    }
    // Steps outside any transaction, so each row is its own autocommit. SQLITE_STATIC tells SQLite
    // not to copy the texts; this holds because r outlives the step and every parameter is rebound
    // before the next step.
    void append(const Row &r, sqlite3_stmt *insert)
    {
        sqlite3_bind_int(insert, 1, r.no);
        sqlite3_bind_int(insert, 2, r.link);
        sqlite3_bind_text(insert, 3, r.url.constData(), int(r.url.size()), SQLITE_STATIC);
        sqlite3_bind_text(insert, 4, r.host.constData(), int(r.host.size()), SQLITE_STATIC);
        sqlite3_bind_text(insert, 5, "2026-12-15", 10, SQLITE_STATIC);
        sqlite3_bind_int(insert, 6, 0);
        sqlite3_bind_text(insert, 7, "----", 4, SQLITE_STATIC);
        sqlite3_step(insert);
        // Reset returns the statement to its start so the next row can reuse it.
        sqlite3_reset(insert);
    }
    // Inserts rows 0..count-1 through one prepared statement and finalizes it before returning.
    void fill(int count)
    {
        sqlite3_stmt *insert = prepare("INSERT INTO t VALUES(?,?,?,?,?,?,?)");
        for (int i = 0; i < count; ++i)
            append(rowOf(i), insert);
        sqlite3_finalize(insert);
    }

private:
    sqlite3 *db_ = nullptr;
};

// The fields both walks read of every row, as a pass over a link list does: the numbers as
// integers, the texts decoded to QString as the cursor hands them out.
struct WalkField {
    const char *name;
    // Chooses between decoding the column to QString and counting its length, or reading it as an
    // integer.
    bool text;
};
// The walks read only these four columns; Date, Mode and Comment are never read.
constexpr WalkField kWalkFields[] = {{"No", false}, {"Link", false}, {"URL", true}, {"Host", true}};

// Reads the walk fields of a statement's current row.
class RawFields {
public:
    // Resolves each walk field to its column index once, before any step, so read() does no name
    // lookups per row. A name absent from the result is left out, and columns_ follows the order
    // of kWalkFields.
    explicit RawFields(sqlite3_stmt *s) : s_(s)
    {
        for (const WalkField &field : kWalkFields)
            for (int c = 0; c < sqlite3_column_count(s); ++c)
                if (qstrcmp(sqlite3_column_name(s, c), field.name) == 0)
                    columns_.emplace_back(c, field.text);
    }
    // Adds the integers and the lengths of the decoded texts, giving a result the compiler cannot
    // drop. For row i=10 this is 11 + 3 + 34 + 14 = 62. It is valid only after a step has returned
    // SQLITE_ROW.
    int64_t read() const
    {
        int64_t sum = 0;
        for (const auto &[column, text] : columns_)
            sum += text ? QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s_, column)),
                                            sqlite3_column_bytes(s_, column)).size()
                        : sqlite3_column_int64(s_, column);
        return sum;
    }

private:
    sqlite3_stmt *s_;
    // Pairs of column index and text flag.
    std::vector<std::pair<int, bool>> columns_;
};

// Reads the walk fields of the cursor's current row.
int64_t readFields(db::Table &t)
{
    // Gives the same sum as RawFields::read for the same row, but looks each field up by name on
    // every row, as cursor code does.
    int64_t sum = 0;
    for (const WalkField &field : kWalkFields)
        sum += field.text ? t.FieldByName(QLatin1String(field.name)).AsString().size()
                          : t.FieldByName(QLatin1String(field.name)).AsInteger();
    return sum;
}

// Opens its own connection and times only the stepping and reading. Preparing the statement and
// mapping the columns happen before start. "No" order is served by t_pk and "Link" order by
// t_link.
double rawWalk(const QString &path, const char *order)
{
    RawDb raw(path);
    const QByteArray sql = QByteArray("SELECT rowid,* FROM t ORDER BY ") + order;
    sqlite3_stmt *s = raw.prepare(sql.constData());
    const RawFields fields(s);
    const auto start = Clock::now();
    int64_t sum = 0;
    while (sqlite3_step(s) == SQLITE_ROW)
        sum += fields.read();
    const double seconds = secondsSince(start);
    // Keeps the sum, and with it every read, from being optimized away.
    benchmark::DoNotOptimize(sum);
    sqlite3_finalize(s);
    return seconds;
}

class OurDb {
public:
    explicit OurDb(const QString &dir) : session_(dir) {}
    db::Session &session() { return session_; }
    void createLinkTable()
    {
        db::Table t(session_, "_Link.db");
        t.fieldDefs().Add("No", db::FieldType::Integer, 0, true);
        t.fieldDefs().Add("Link", db::FieldType::Integer);
        t.fieldDefs().Add("URL", db::FieldType::String, 4096);
        t.fieldDefs().Add("Host", db::FieldType::String, 255);
        t.fieldDefs().Add("Date", db::FieldType::Date);
        t.fieldDefs().Add("Mode", db::FieldType::Integer);
        t.fieldDefs().Add("Comment", db::FieldType::String, 20);
        t.indexDefs().Add("", {"No"}, true);
        t.indexDefs().Add("KeyURL", {"URL"}, false, true);
        t.indexDefs().Add("Link", {"Link"});
        t.CreateTable();
    }
    // Sets all seven fields between Append and Post, so the cursor writes the whole row just as
    // the raw insert does. today is passed in so the date is fetched once per fill, not once per
    // row.
    static void append(db::Table &t, const Row &r, const QDate &today)
    {
        t.Append();
        t.FieldByName("No").setAsInteger(r.no);
        t.FieldByName("Link").setAsInteger(r.link);
        t.FieldByName("URL").setAsString(QString::fromUtf8(r.url));
        t.FieldByName("Host").setAsString(QString::fromUtf8(r.host));
        t.FieldByName("Date").setValue(today);
        t.FieldByName("Mode").setAsInteger(0);
        t.FieldByName("Comment").setAsString(QStringLiteral("----"));
        t.Post();
    }

private:
    db::Session session_;
};

// Both files hold the same rows before the reading measurements.
struct Filled {
    // Holds both database files; they are deleted when the directory goes out of scope.
    QTemporaryDir dir;
    QString rawPath() const { return dir.filePath("raw.sqlite"); }
    // Fills the raw file first, then the cursor's table, both through rowOf. They end up with
    // equal No, Link, URL and Host; only Date differs between them.
    Filled()
    {
        RawDb raw(rawPath());
        raw.createLinkTable();
        raw.fill(rowCount());
        OurDb ours(dir.path());
        ours.createLinkTable();
        db::Table t(ours.session(), "_Link");
        t.Open();
        const QDate today = QDate::currentDate();
        for (int i = 0; i < rowCount(); ++i)
            OurDb::append(t, rowOf(i), today);
    }
};

Filled &filled()
{
    // The first benchmark to call this pays for the fill outside its timed region. Later
    // benchmarks reuse the files, which the reads leave unchanged.
    static Filled data;
    return data;
}

// Our seconds become the manual iteration time, and the ratio is our time over the raw time. For
// example, 1.5 s against 0.5 s gives 3.
void report(benchmark::State &state, const char *name, double ours, double baseline)
{
    state.SetIterationTime(ours);
    state.counters[name] = ours / baseline;
    state.counters["ours_s"] = ours;
    state.counters["raw_s"] = baseline;
}

void BM_Append(benchmark::State &state)
{
    // Each round uses a fresh directory, so both sides start from empty tables. Only the inserts
    // are timed, not the table creation.
    for (auto _ : state) {
        QTemporaryDir dir;
        double rawSeconds = 0;
        {
            RawDb raw(dir.filePath("raw.sqlite"));
            raw.createLinkTable();
            sqlite3_stmt *insert = raw.prepare("INSERT INTO t VALUES(?,?,?,?,?,?,?)");
            const auto start = Clock::now();
            for (int i = 0; i < rowCount(); ++i)
                raw.append(rowOf(i), insert);
            rawSeconds = secondsSince(start);
            sqlite3_finalize(insert);
        }
        OurDb ours(dir.path());
        ours.createLinkTable();
        db::Table t(ours.session(), "_Link");
        t.Open();
        const QDate today = QDate::currentDate();
        const auto start = Clock::now();
        for (int i = 0; i < rowCount(); ++i)
            OurDb::append(t, rowOf(i), today);
        report(state, "ratio_append", secondsSince(start), rawSeconds);
    }
}

// Opens a new session on the filled directory for each call. An empty index name gives the
// primary-key walk, and "Link" the index walk. Only the loop from First to Eof is timed.
double ourWalk(const QString &index)
{
    OurDb ours(filled().dir.path());
    db::Table t(ours.session(), "_Link");
    t.setIndexName(index);
    t.Open();
    const auto start = Clock::now();
    int64_t sum = 0;
    for (t.First(); !t.Eof(); t.Next())
        sum += readFields(t);
    const double seconds = secondsSince(start);
    benchmark::DoNotOptimize(sum);
    return seconds;
}

// Each round times the raw walk first, then ours, over the same rows in No order.
void BM_WalkPrimaryKey(benchmark::State &state)
{
    for (auto _ : state) {
        const double rawSeconds = rawWalk(filled().rawPath(), "No");
        report(state, "ratio_walk_pk", ourWalk(QString()), rawSeconds);
    }
}

void BM_WalkIndex(benchmark::State &state)
{
    for (auto _ : state) {
        const double rawSeconds = rawWalk(filled().rawPath(), "Link");
        report(state, "ratio_walk_index", ourWalk(QStringLiteral("Link")), rawSeconds);
    }
}

void BM_FindKey(benchmark::State &state)
{
    // The fixed seed gives the same keys in every run. Every key lies in 1..rowCount, where each
    // is a stored No, so all lookups are expected to find their row.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pick(1, rowCount());
    std::vector<int> keys(kLookups);
    for (int &k : keys)
        k = pick(random);
    for (auto _ : state) {
        double rawSeconds = 0;
        {
            RawDb raw(filled().rawPath());
            // The equality on No makes this a single-row seek through t_pk. Selecting rowid,* lets
            // RawFields find columns by the same names as in the walk.
            sqlite3_stmt *s = raw.prepare("SELECT rowid,* FROM t WHERE No=? ORDER BY No LIMIT 1");
            const RawFields fields(s);
            int64_t sum = 0;
            const auto start = Clock::now();
            for (int k : keys) {
                sqlite3_bind_int(s, 1, k);
                if (sqlite3_step(s) == SQLITE_ROW)
                    sum += fields.read();
                sqlite3_reset(s);
            }
            rawSeconds = secondsSince(start);
            benchmark::DoNotOptimize(sum);
            sqlite3_finalize(s);
        }
        OurDb ours(filled().dir.path());
        db::Table t(ours.session(), "_Link");
        t.Open();
        int found = 0;
        int64_t sum = 0;
        const auto start = Clock::now();
        for (int k : keys) {
            if (t.FindKey({k})) {
                ++found;
                sum += readFields(t);
            }
        }
        const double seconds = secondsSince(start);
        benchmark::DoNotOptimize(sum);
        // A miss would leave fewer rows in the sum than on the raw side, so the round is marked as
        // failed.
        if (found != kLookups)
            state.SkipWithError("a key was not found");
        report(state, "ratio_findkey", seconds, rawSeconds);
    }
}

// Row numbers on an index with many ties (Link has seven values): a move to row k and the
// number of the current row, against the same index scans in raw SQLite.
void BM_RowPosition(benchmark::State &state)
{
    // Positions count from 0. If every move to row k reports k back as its number, the sum of the
    // reported numbers equals expected.
    std::mt19937 random(11);
    std::uniform_int_distribution<int> pick(0, rowCount() - 1);
    std::vector<int> rows(kRowSeeks);
    for (int &row : rows)
        row = pick(random);
    const int64_t expected = std::accumulate(rows.begin(), rows.end(), int64_t(0));
    for (auto _ : state) {
        double rawSeconds = 0;
        {
            RawDb raw(filled().rawPath());
            // Finds the row at offset k in Link order, with ties broken by rowid so that each
            // offset names exactly one row.
            sqlite3_stmt *seek = raw.prepare("SELECT rowid FROM t ORDER BY Link,rowid LIMIT 1 OFFSET ?");
            sqlite3_stmt *read = raw.prepare("SELECT rowid,* FROM t WHERE rowid=?");
            // Counts the rows ahead of (link, rowid): all rows with a smaller Link, plus those
            // with an equal Link and a smaller rowid. With 100000 rows, Link 0 holds 14286 rows,
            // so the first row with Link 1 gets 14286 + 0 = 14286.
            sqlite3_stmt *before = raw.prepare("SELECT (SELECT count(*) FROM t WHERE Link<?1)"
                                               " + (SELECT count(*) FROM t WHERE Link=?1 AND rowid<?2)");
            const RawFields fields(read);
            int64_t sum = 0;
            int64_t touched = 0;
            const auto start = Clock::now();
            for (int row : rows) {
                sqlite3_bind_int(seek, 1, row);
                sqlite3_step(seek);
                const sqlite3_int64 rowid = sqlite3_column_int64(seek, 0);
                sqlite3_reset(seek);
                sqlite3_bind_int64(read, 1, rowid);
                sqlite3_step(read);
                // Column 2 is Link, because read selects rowid first, then No, then Link.
                const int link = sqlite3_column_int(read, 2);
                touched += fields.read();
                sqlite3_reset(read);
                sqlite3_bind_int(before, 1, link);
                sqlite3_bind_int64(before, 2, rowid);
                sqlite3_step(before);
                sum += sqlite3_column_int64(before, 0);
                sqlite3_reset(before);
            }
            rawSeconds = secondsSince(start);
            benchmark::DoNotOptimize(touched);
            if (sum != expected)
                state.SkipWithError("the raw counts went wrong");
            for (sqlite3_stmt *s : {seek, read, before})
                sqlite3_finalize(s);
        }
        OurDb ours(filled().dir.path());
        db::Table t(ours.session(), "_Link");
        t.setIndexName(QStringLiteral("Link"));
        t.Open();
        int64_t sum = 0;
        int64_t touched = 0;
        const auto start = Clock::now();
        for (int row : rows) {
            // A failed move adds nothing to the sum, so it shows up as a mismatch below.
            if (t.MoveToRow(row)) {
                touched += readFields(t);
                sum += t.RowNumber();
            }
        }
        const double seconds = secondsSince(start);
        benchmark::DoNotOptimize(touched);
        if (sum != expected)
            state.SkipWithError("a row number disagrees with its move");
        report(state, "ratio_row_position", seconds, rawSeconds);
    }
}

} // namespace

// One timed round per benchmark. The reported time is the manual time set in report, shown in
// milliseconds.
BENCHMARK(BM_Append)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkPrimaryKey)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkIndex)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindKey)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RowPosition)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
