// A crawl of a loopback site by the whole program (its main window, settings and six channels at
// the real 300 ms tick), against the bound the ticks themselves set.
//
// The bound is the number of tick rounds the channels need when every document arrives at once:
// - a row costs its channel two ticks, one that takes it and starts its request and one that
//   finds the document arrived and processes it; the channel takes its next row on the third;
// - rounds 1 and 2: the start page alone. Channel 2, started by the first request, ticks before
//   the start page is parsed, finds nothing and stops in round 3;
// - each request started starts one more channel, so rounds 3 to 6 take 1, 1, 2 and 3 rows:
//   8 rows, the start page included, by the end of round 6;
// - from then on six channels take 3 rows a round;
// - after the last row is taken, a round processes it, a round finds nothing left and a round
//   stops the channels.
// So N rows (N >= 8, on a site whose start page lists enough of them) need
//     bound = 6 + ceil((N - 8) / 3) + 3 rounds of 300 ms.
// ratio_tick_bound is the wall time from the command to the end of the run over that bound.
//
// peak_rss_mb is the growth of the process's peak resident size during the crawl: pictures are
// streamed into their files, so 2 MB pictures must not cost memory in proportion to their size.

#include "app/ImageToolButton.h"
#include "app/LmMainDB.h"
#include "app/Lumadex.h"
#include "app/MainToolBar.h"
#include "bench/GuiBenchmarkMain.h"
#include "collect/lists/ListText.h"
#include "collect/settings/LmSettin.h"
#include "platform/settings/IniFile.h"
#include "platform/ui/RadioGroup.h"
#include "tests/support/HttpServerThread.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/ProcessMemory.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;
using support::HttpResponse;
using support::HttpTestServer;

constexpr int kTickMs = 300;
constexpr int kChannels = 6;
constexpr int kSections = 10;

bool small()
{
    return qEnvironmentVariableIsSet("LUMADEX_BENCH_SMALL");
}

// The start page links to the sections, each section to its share of the leaves; every page
// shows one picture. Pictures are made while they are sent, never held whole.
void routeSite(HttpTestServer &server, int pages, qint64 pictureSize)
{
    QByteArray index = "<html><img src=pics/0.jpg>";
    for (int page = 1; page < pages; ++page) {
        QByteArray body = "<html><h1>page " + QByteArray::number(page) + "</h1><img src=/pics/" +
                          QByteArray::number(page) + ".jpg>";
        if (page <= kSections) {
            for (int leaf = kSections + 1; leaf < pages; ++leaf)
                if (1 + leaf % kSections == page)
                    body += "<a href=/p/" + QByteArray::number(leaf) + ".html>leaf</a>";
        }
        server.route("/p/" + QByteArray::number(page) + ".html", HttpResponse::page(body + "</html>"));
        if (page <= kSections)
            index += "<a href=p/" + QByteArray::number(page) + ".html>section</a>";
    }
    server.route("/index.html", HttpResponse::page(index + "</html>"));
    for (int picture = 0; picture < pages; ++picture)
        server.route("/pics/" + QByteArray::number(picture) + ".jpg",
                     HttpResponse::generated(pictureSize, "image/jpeg"));
}

struct Site {
    Site(int pages, qint64 pictureSize) { routeSite(server, pages, pictureSize); }

    HttpTestServer server;
};

// One program start on fresh folders, set to save every picture into its pictures folder,
// with every message box answered OK and kept.
class ProgramRun {
public:
    explicit ProgramRun(const QByteArray &startAddress)
    {
        messages_.setAnswerer([this](const ui::Message &message) {
            asked_ << message.text;
            return int(ui::IDOK);
        });
        QFile::remove(settings::IniFile::defaultPath());
        program_ = std::make_unique<LumadexMain>(messages_, data_.path());
        collect::TFormSetting &settings = program_->FormSetting();
        settings.ScrollSpeed()->setValue(kChannels);
        settings.EditMaxURL()->setText("100000");
        settings.EditMaxImage()->setText("100000");
        settings.CheckFileSave()->setChecked(true);
        settings.CheckDBSave()->setChecked(false);
        settings.EditDirectory()->setText(pictures_.path());
        settings.CheckJPEG()->setChecked(true);
        program_->FormMain().setTargetWWW(true);
        program_->FormMain().ApplyTargetMode();
        program_->FormMain().show();
        program_->FormMain().ComboURL().setCurrentText(collect::AddressText(startAddress));
    }

    // The explore command, to the end of its run; the seconds it took.
    double crawl()
    {
        const auto start = Clock::now();
        program_->FormMain().Tools().BtTansaku->click();
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (program_->FormMain().Tools().BtStop->ImageIndex() == core::kStopIdle)
                loop.quit();
        });
        poll.start(5);
        loop.exec();
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

    // The message boxes shown, which a crawl must not need.
    QString messagesShown() const { return asked_.join(" / "); }
    QString picturesFolder() const { return pictures_.path(); }

private:
    ui::MessageService messages_;
    QStringList asked_;
    QTemporaryDir data_;
    QTemporaryDir pictures_;
    std::unique_ptr<LumadexMain> program_;
};

int picturesIn(const QString &folder)
{
    return int(QDir(folder).entryList(QDir::Files).size());
}

qint64 bytesIn(const QString &folder)
{
    qint64 bytes = 0;
    for (const QFileInfo &file : QDir(folder).entryInfoList(QDir::Files))
        bytes += file.size();
    return bytes;
}

void BM_Crawl(benchmark::State &state)
{
    const int pages = small() ? 20 : 200;
    const qint64 pictureSize = state.range(0);
    for (auto _ : state) {
        Site site(pages, pictureSize);
        ProgramRun run(site.server.baseUrl() + "/index.html");
        const double rssBefore = support::peakResidentMb();

        const double seconds = run.crawl();

        const int rows = 2 * pages;
        if (!run.messagesShown().isEmpty())
            state.SkipWithError(("a message box was shown: " + run.messagesShown()).toStdString().c_str());
        else if (picturesIn(run.picturesFolder()) != pages || site.server.requestLines().size() != rows)
            state.SkipWithError("the crawl did not fetch every page and picture");
        const int rowsPerRound = kChannels / 2;
        const int boundTicks = 6 + (rows - 8 + rowsPerRound - 1) / rowsPerRound + 3;
        state.SetIterationTime(seconds);
        state.counters["ratio_tick_bound"] = seconds / (boundTicks * kTickMs / 1000.0);
        state.counters["bound_ticks"] = boundTicks;
        state.counters["rows"] = rows;
        state.counters["peak_rss_mb"] = support::peakResidentMb() - rssBefore;
        state.counters["picture_kb"] = double(pictureSize) / 1000.0;
    }
}

// One page with one very large picture, from a server on its own thread that sends as fast as
// the connection takes it, as a real one does. peak_rss_mb is the most the process's resident
// size rose above where it stood before the crawl.
void BM_CrawlLargePicture(benchmark::State &state)
{
    const qint64 pictureSize = small() ? 20 * 1000 * 1000 : 200 * 1000 * 1000;
    for (auto _ : state) {
        support::HttpServerThread server([&](HttpTestServer &s) { routeSite(s, 1, pictureSize); });
        ProgramRun run(server.baseUrl() + "/index.html");
        support::resetPeakResident();
        const double rssBefore = support::residentMb();

        state.SetIterationTime(run.crawl());

        if (!run.messagesShown().isEmpty())
            state.SkipWithError(("a message box was shown: " + run.messagesShown()).toStdString().c_str());
        else if (picturesIn(run.picturesFolder()) != 1 || bytesIn(run.picturesFolder()) != pictureSize)
            state.SkipWithError("the picture did not arrive whole");
        state.counters["peak_rss_mb"] = support::peakResidentMb() - rssBefore;
        state.counters["picture_mb"] = double(pictureSize) / 1e6;
    }
}

// The small pictures first, so the large ones show any growth beyond the peak they left.
BENCHMARK(BM_Crawl)->Arg(10 * 1000)->Arg(2 * 1000 * 1000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_CrawlLargePicture)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    return RunGuiBenchmarks(argc, argv);
}
