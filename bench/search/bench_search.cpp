// The keyword search on a database of 30,000 records (1,000 with LUMADEX_BENCH_SMALL) whose
// user fields hold 20 to 60 characters and a 1 KiB description, a hundred to each day.
// ratio_search: RunSearch with four conditions, once joined by AND and once by OR, with its
// count, over raw SQLite preparing the same statements, binding the four patterns and stepping
// every row while reading its eight columns.

#include "bench/RawSqlite.h"
#include "bench/SideBySide.h"
#include "data/ShippedSchema.h"
#include "database/model/DataMod.h"
#include "database/model/KeywordSearch.h"
#include "database/model/PhotoDatabase.h"
#include "platform/db/Session.h"

#include <QDate>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

using namespace database;

const QString kDatabase = QStringLiteral("Sample");

int recordCount() { return qEnvironmentVariableIsSet("LUMADEX_BENCH_SMALL") ? 1000 : 30000; }

using bench::check;
using bench::Connection;
using bench::Statement;

QByteArray text(const char *word, int i, int length)
{
    QByteArray value = word + QByteArray(" ") + QByteArray::number(i) + " ";
    const QByteArray filler = "lorem ipsum dolor sit amet ";
    while (value.size() < length)
        value += filler;
    return value.left(length);
}

// The sample database filled by raw SQLite in one transaction; the words vary with the serial so
// that each condition holds for a part of the records.
void fill(const QString &file, int records)
{
    Connection db(file);
    Statement insert(db.get(), "INSERT INTO \"Sample\"(\"連番\",\"画像種別\",\"サイズ\",\"分類\",\"タイトル\","
                               "\"ファイル名\",\"説明\",\"更新日\") VALUES(?,'JPEG',?,?,?,?,?,?)");
    const char *words[] = {"alpha", "bravo", "charlie", "delta", "echo"};
    check(sqlite3_exec(db.get(), "BEGIN", nullptr, nullptr, nullptr), db.get());
    for (int i = 1; i <= records; ++i) {
        const QByteArray values[] = {text(words[i % 5], i, 20), text(words[i % 3], i, 40),
                                     text(words[i % 4], i, 60), text(words[i % 2], i, 1024)};
        sqlite3_bind_int(insert.get(), 1, i);
        sqlite3_bind_int(insert.get(), 2, 1000 + i);
        for (int v = 0; v < 4; ++v)
            sqlite3_bind_text(insert.get(), 3 + v, values[v].constData(), int(values[v].size()), SQLITE_TRANSIENT);
        // A day's registrations share their date.
        const QByteArray date = QDate(2026, 1, 1).addDays(i / 100).toString(Qt::ISODate).toUtf8();
        sqlite3_bind_text(insert.get(), 7, date.constData(), int(date.size()), SQLITE_TRANSIENT);
        insert.step();
        insert.reset();
    }
    check(sqlite3_exec(db.get(), "COMMIT", nullptr, nullptr, nullptr), db.get());
}

SearchConditions fourConditions(Junction junction, const PhotoDatabase &open)
{
    SearchConditions conditions;
    const char *words[] = {"alpha", "bravo", "charlie", "alpha"};
    for (int n = 0; n < SearchConditions::kSlots; ++n)
        conditions.keywords[size_t(n)] = {open.ItemName(PhotoDatabase::kFirstUserFieldSlot + n), words[n]};
    conditions.junction = junction;
    conditions.orderField = open.ItemName(PhotoDatabase::kTitleSlot);
    return conditions;
}

// The statement's rows stepped with their eight columns read; the number of rows.
int rawSearch(sqlite3 *db, const SearchStatement &statement)
{
    Statement stmt(db, statement.sql().toUtf8().constData());
    for (const auto &[name, pattern] : statement.parameters()) {
        const QByteArray bytes = pattern.toUtf8();
        const QByteArray parameter = ':' + name.toUtf8();
        sqlite3_bind_text(stmt.get(), sqlite3_bind_parameter_index(stmt.get(), parameter.constData()),
                          bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    }
    int rows = 0;
    qint64 bytes = 0;
    while (stmt.step()) {
        ++rows;
        bytes += sqlite3_column_int(stmt.get(), 0) + sqlite3_column_int(stmt.get(), 1);
        for (int c = 2; c < 8; ++c) {
            benchmark::DoNotOptimize(sqlite3_column_text(stmt.get(), c));
            bytes += sqlite3_column_bytes(stmt.get(), c);
        }
    }
    benchmark::DoNotOptimize(bytes);
    return rows;
}

void BM_Search(benchmark::State &state)
{
    QTemporaryDir dir;
    db::Session session(dir.path());
    session.setShippedSchema(kPhotoAlias, data::shippedSchema());
    TDM dm(session, [](const QString &) {});
    dm.RetargetTables(kDatabase);
    dm.TaPhoto.Open();
    PhotoDatabase open;
    open.setOpened(kDatabase, false);
    open.BindUserFields(dm.TaPhoto);
    dm.TaPhoto.Close();
    const int records = recordCount();
    fill(session.fileOf(kPhotoAlias), records);
    Connection raw(session.fileOf(kPhotoAlias));

    bench::SideBySide timing;
    int hits = 0;
    for (auto _ : state) {
        for (Junction junction : {Junction::And, Junction::Or}) {
            const SearchConditions conditions = fourConditions(junction, open);
            int ours = 0;
            timing.ours([&] { return ours = RunSearch(dm, open, conditions); });
            const SearchStatement statement = BuildSearch(dm, open, conditions);
            int baseline = 0;
            timing.baseline([&] { return baseline = rawSearch(raw.get(), statement); });
            if (ours != baseline || ours == 0)
                state.SkipWithError("the search and its baseline disagree");
            hits += ours;
        }
    }
    timing.report(state, "ratio_search");
    state.counters["records"] = records;
    state.counters["hits"] = double(hits) / double(state.iterations());
}

BENCHMARK(BM_Search)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
