// The keyword search on a database of 30,000 records (1,000 with LUMADEX_BENCH_SMALL) whose
// user fields hold 20 to 60 characters and a 1 KiB description, a hundred to each day.
// ratio_search: RunSearch with four conditions, once joined by AND and once by OR, with its
// count, over raw SQLite preparing the same statements, binding the four patterns and stepping
// every row while reading its eight columns.
// ratio_search_page: the same searches with the search page's result grid on screen showing
// its first rows, over the same baseline.

#include "bench/GuiBenchmarkMain.h"
#include "bench/RawSqlite.h"
#include "bench/SideBySide.h"
#include "data/ShippedSchema.h"
#include "database/model/DataMod.h"
#include "database/model/KeywordSearch.h"
#include "database/model/PhotoDatabase.h"
#include "database/pages/PhotoSources.h"
#include "database/pages/RecordPage.h"
#include "database/pages/SearchPage.h"
#include "platform/dataui/DBGrid.h"
#include "platform/db/Session.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StatusBar.h"
#include "tests/support/RecordingLog.h"
#include "viewers/LmMulti.h"
#include "viewers/ViewWindows.h"

#include <QCoreApplication>
#include <QDate>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <functional>
#include <stdexcept>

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

// The sample database of recordCount() records, filled once for every benchmark.
class SampleFile final {
public:
    SampleFile() : session_(dir_.path())
    {
        session_.setShippedSchema(kPhotoAlias, data::shippedSchema());
        TDM dm(session_, [](const QString &) {});
        dm.RetargetTables(kDatabase);
        dm.TaPhoto.Open();
        open_.setOpened(kDatabase, false);
        open_.BindUserFields(dm.TaPhoto);
        dm.TaPhoto.Close();
        fill(file(), recordCount());
    }

    db::Session &session() { return session_; }
    const PhotoDatabase &open() const { return open_; }
    QString file() const { return session_.fileOf(kPhotoAlias); }

private:
    QTemporaryDir dir_;
    db::Session session_;
    PhotoDatabase open_;
};

SampleFile &sampleFile()
{
    static SampleFile file;
    return file;
}

// Both searches, ours given by `search` (the number of hits), against the raw baseline.
void searchAgainstRaw(benchmark::State &state, TDM &dm, const std::function<int(const SearchConditions &)> &search,
                      const char *ratioName)
{
    SampleFile &sample = sampleFile();
    Connection raw(sample.file());
    bench::SideBySide timing;
    int hits = 0;
    for (auto _ : state) {
        for (Junction junction : {Junction::And, Junction::Or}) {
            const SearchConditions conditions = fourConditions(junction, sample.open());
            int ours = 0;
            timing.ours([&] { return ours = search(conditions); });
            const SearchStatement statement = BuildSearch(dm, sample.open(), conditions);
            int baseline = 0;
            timing.baseline([&] { return baseline = rawSearch(raw.get(), statement); });
            if (ours != baseline || ours == 0)
                state.SkipWithError("the search and its baseline disagree");
            hits += ours;
        }
    }
    timing.report(state, ratioName);
    state.counters["records"] = recordCount();
    state.counters["hits"] = double(hits) / double(state.iterations());
}

void BM_Search(benchmark::State &state)
{
    SampleFile &sample = sampleFile();
    TDM dm(sample.session(), [](const QString &) {});
    dm.RetargetTables(kDatabase);
    searchAgainstRaw(state, dm, [&](const SearchConditions &conditions) {
        return RunSearch(dm, sample.open(), conditions);
    }, "ratio_search");
}

// The frame's search tab: a grid with its stored widths, which the page takes over.
struct SearchTab {
    static constexpr int kColumns = 6;
    SearchTab()
    {
        placeholder->setModel(new QStandardItemModel(0, kColumns, placeholder));
        for (int column = 0; column < kColumns; ++column)
            placeholder->setColumnWidth(column, 120);
        (new QVBoxLayout(&TabKensaku))->addWidget(placeholder);
    }
    QWidget TabKensaku;
    QTableView *placeholder = new QTableView(&TabKensaku);
};

// The database tab's search page as the program has it, on screen.
class SearchProgram final {
public:
    explicit SearchProgram(SampleFile &sample)
        : dm(sample.session(), [](const QString &) {})
        , sources(dm, sample.session().database(kPhotoAlias))
        , viewWindows(log)
        , record(dm, sources, photo, messages, STB, log, viewWindows, TabGazou)
        , FormMulti(log, messages)
        , search(dm, sample.session().database(kPhotoAlias), photo, record, FormMulti, messages, STB,
                 tab.TabKensaku, *tab.placeholder)
    {
        dm.RetargetTables(kDatabase);
        dm.TaPhoto.Open();
        photo.setOpened(kDatabase, false);
        photo.BindUserFields(dm.TaPhoto);
        record.BindUserFields();
        search.BindUserFields(true);
        tab.TabKensaku.resize(1000, 700);
        tab.TabKensaku.show();
        QCoreApplication::processEvents();
    }

    // The search the page runs, then its grid painting the first hits.
    int run(const SearchConditions &conditions)
    {
        const int hits = RunSearch(dm, photo, conditions);
        search.DqPhoto.Sync();
        search.DBGridQuery->viewport()->repaint();
        const QAbstractItemModel &grid = *search.DBGridQuery->model();
        if (grid.rowCount() != hits || grid.index(0, 0).data().toString().isEmpty())
            throw std::runtime_error("the grid does not show the hits");
        return hits;
    }

    TDM dm;
    PhotoDatabase photo;
    PhotoSources sources;
    ui::MessageService messages;
    ui::StatusBar STB{{200, 200}};
    support::RecordingLog log;
    viewers::ViewWindows viewWindows;
    QWidget TabGazou;
    RecordPage record;
    viewers::TFormMulti FormMulti;
    SearchTab tab;
    SearchPage search;
};

void BM_SearchPage(benchmark::State &state)
{
    SearchProgram program(sampleFile());
    searchAgainstRaw(state, program.dm, [&](const SearchConditions &conditions) {
        return program.run(conditions);
    }, "ratio_search_page");
}

BENCHMARK(BM_Search)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchPage)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return RunGuiBenchmarks(argc, argv); }
