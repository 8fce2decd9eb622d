// Recording one big page: the parser takes every link of a 16 MiB page holding 300,000
// distinct page addresses apart, makes each absolute, counts it to its host and lists it. The
// baseline is raw SQLite inserting the same rows into the same table and indexes in one
// transaction; ratio_record_page is ours over it.

#include "app/Lumadex.h"
#include "bench/GuiBenchmarkMain.h"
#include "collect/Crawler.h"
#include "collect/ListText.h"
#include "collect/LmSettin.h"
#include "collect/RunState.h"
#include "data/ShippedSchema.h"
#include "platform/db/Session.h"
#include "platform/settings/IniFile.h"
#include "platform/ui/MessageBox.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr QByteArrayView kPageUrl = "http://hosta/gallery/index.html";

bool small() { return qEnvironmentVariableIsSet("LUMADEX_BENCH_SMALL"); }

QByteArray linkOf(int i) { return "p/" + QByteArray::number(i).rightJustified(6, '0') + ".html"; }

// `links` distinct page links, with text between them, filled up to `size` bytes.
QByteArray makePage(int links, qsizetype size)
{
    QByteArray page = "<html><body>\n";
    page.reserve(size);
    for (int i = 0; i < links; ++i)
        page += "<a href=\"" + linkOf(i) + "\">item " + QByteArray::number(i) + "</a>\n";
    const QByteArray filler = "<p>more text to read</p>\n";
    while (page.size() + filler.size() <= size)
        page += filler;
    return page;
}

double secondsOf(const std::function<void()> &work)
{
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void check(int rc, sqlite3 *db)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(sqlite3_errmsg(db));
}

// The same rows, already absolute, straight into a new data file's _Link table.
double rawInsertSeconds(const QString &folder, int links)
{
    {
        db::Session session(folder);
        session.setShippedSchema("Photo", data::shippedSchema());
        session.database("Photo");
    }
    std::vector<QByteArray> urls;
    urls.reserve(size_t(links));
    for (int i = 0; i < links; ++i)
        urls.push_back("http://hosta/gallery/" + linkOf(i));
    const QByteArray date = QDate::currentDate().startOfDay().toString("yyyy-MM-ddTHH:mm:ss.zzz").toUtf8();
    sqlite3 *db = nullptr;
    check(sqlite3_open(QFile::encodeName(folder + "/Photo.sqlite").constData(), &db), db);
    check(sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr), db);
    sqlite3_stmt *insert = nullptr;
    check(sqlite3_prepare_v2(db,
                             "INSERT INTO \"_Link\"(\"No\",\"Link\",\"URL\",\"Host\",\"Date\",\"Mode\",\"Comment\") "
                             "VALUES(?,?,?,?,?,?,?)",
                             -1, &insert, nullptr),
          db);
    const double seconds = secondsOf([&] {
        check(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), db);
        for (int i = 0; i < links; ++i) {
            sqlite3_bind_int(insert, 1, i + 1);
            sqlite3_bind_int(insert, 2, 0);
            sqlite3_bind_text(insert, 3, urls[size_t(i)].constData(), int(urls[size_t(i)].size()), SQLITE_STATIC);
            sqlite3_bind_text(insert, 4, "hosta", 5, SQLITE_STATIC);
            sqlite3_bind_text(insert, 5, date.constData(), int(date.size()), SQLITE_STATIC);
            sqlite3_bind_int(insert, 6, 0);
            sqlite3_bind_text(insert, 7, "----", 4, SQLITE_STATIC);
            check(sqlite3_step(insert), db);
            sqlite3_reset(insert);
        }
        check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    });
    sqlite3_finalize(insert);
    sqlite3_close(db);
    return seconds;
}

int listedRows(collect::TDM3 &dm3)
{
    db::Table &links = dm3.TaLink3;
    links.Open();
    return links.RecordCount();
}

void BM_RecordPage(benchmark::State &state)
{
    const int links = small() ? 3'000 : 300'000;
    const qsizetype size = small() ? 160 * 1024 : 16 * 1024 * 1024;
    const QByteArray page = makePage(links, size);
    ui::MessageService messages;
    messages.setAnswerer([](const ui::Message &) { return int(ui::IDOK); });
    for (auto _ : state) {
        QTemporaryDir ours;
        QTemporaryDir raw;
        QFile::remove(settings::IniFile::defaultPath());
        LumadexMain program(messages, ours.path());
        program.FormSetting().CheckJPEG()->setChecked(true);
        collect::RunState &run = program.RunState();
        run.FStartHost = "hosta";
        collect::CrawlChannel &channel = program.Crawler().Channels()[1];
        channel.grSource = page;
        channel.grURL = kPageUrl.toByteArray();
        channel.grHost = "hosta";
        channel.grLevel = 0;

        const double recording = secondsOf([&] { program.Crawler().Parser().ParsePage(1); });
        const double baseline = rawInsertSeconds(raw.path(), links);
        if (listedRows(program.DM3()) != links || run.FFoundCount != links)
            state.SkipWithError("the page's links were not all listed");
        state.SetIterationTime(recording);
        state.counters["ratio_record_page"] = recording / baseline;
        state.counters["record_s"] = recording;
        state.counters["raw_insert_s"] = baseline;
        state.counters["links"] = links;
        state.counters["page_mb"] = double(page.size()) / (1024.0 * 1024.0);
    }
}

BENCHMARK(BM_RecordPage)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    return RunGuiBenchmarks(argc, argv);
}
