// The page walk of the crawler's parser (tags, href and src values, the
// picture test; no table writes) over a 1 MiB and a 16 MiB page: linear in the
// page, and within a small factor of a bare memchr scan for "<".

#include "collect/lists/UrlText.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <algorithm>
#include <cstring>
#include <limits>

namespace {

using Clock = std::chrono::steady_clock;

// A page of ordinary text, links and pictures, repeated to the size asked for.
QByteArray makePage(qsizetype size)
{
    QByteArray page = "<html><head><title>写真の一覧</title></head><body>\n";
    for (int i = 0; page.size() < size; ++i) {
        page += "<p class=\"entry\">今日の写真です。The quick brown fox jumps over the lazy dog, "
                "again and again, for the benefit of the parser. ";
        page += "<a href=\"gallery/page" + QByteArray::number(i) + ".html\">次のページ</a> ";
        page += "<img src=\"photos/p" + QByteArray::number(i) + ".jpg\" width=120 height=90 alt=\"photo\">";
        page += "<br></p>\n";
    }
    page.truncate(size);
    return page;
}

qsizetype walk(const QByteArray &page)
{
    const collect::PictureTypes types{true, false, false};
    qsizetype found = 0;
    collect::TagCursor cursor(page);
    while (auto tag = cursor.Next()) {
        const collect::TagLinks links = collect::LinksOf(*tag);
        if (links.href)
            found += collect::IsPictureUrl(*links.href, types) ? 2 : 1;
        if (links.src && collect::IsPictureUrl(*links.src, types))
            found += 2;
    }
    return found;
}

qsizetype memchrScan(const QByteArray &page)
{
    qsizetype count = 0;
    const char *p = page.constData();
    const char *end = p + page.size();
    while ((p = static_cast<const char *>(std::memchr(p, '<', size_t(end - p))))) {
        ++count;
        ++p;
    }
    return count;
}

// The best of `repetitions` single runs: a run of a few milliseconds is easily slowed by
// the machine, never sped up, so the fastest is the one to compare.
template <typename Work>
double bestSeconds(const QByteArray &page, Work work, int repetitions)
{
    double best = std::numeric_limits<double>::infinity();
    for (int i = 0; i < repetitions; ++i) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(work(page));
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

bool small() { return qEnvironmentVariableIsSet("LUMADEX_BENCH_SMALL"); }

void BM_ParseWalk(benchmark::State &state)
{
    const qsizetype smallSize = small() ? 256 * 1024 : 1024 * 1024;
    const qsizetype largeSize = small() ? 4 * 1024 * 1024 : 16 * 1024 * 1024;
    const QByteArray smallPage = makePage(smallSize);
    const QByteArray largePage = makePage(largeSize);
    const int repetitions = small() ? 5 : 9;
    for (auto _ : state) {
        const double smallWalk = bestSeconds(smallPage, walk, repetitions * 4) / double(smallSize);
        const double largeWalk = bestSeconds(largePage, walk, repetitions) / double(largeSize);
        const double largeScan = bestSeconds(largePage, memchrScan, repetitions * 4) / double(largeSize);
        state.SetIterationTime(largeWalk * double(largeSize));
        state.counters["ratio_linear"] = largeWalk / smallWalk;
        state.counters["ratio_memchr"] = largeWalk / largeScan;
        state.counters["walk_MBps"] = 1e-6 / largeWalk;
    }
}

} // namespace

BENCHMARK(BM_ParseWalk)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
