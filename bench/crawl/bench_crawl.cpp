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
//
// BM_CrawlLargePictureRoad follows one very large picture the whole road: its download, the size
// and ratio checks on its file, then its listing into the file list or its record in an
// import-mode database. Its streaming road (both checks off, listed) is the baseline the other
// two are measured beside: the checks read a header, the listing a file's facts, so a road must
// not grow the peak by much more than the streaming does; a record holds the picture's bytes,
// but once.

#include "app/ImageToolButton.h"
#include "app/LmMainDB.h"
#include "app/MainToolBar.h"
#include "collect/lists/DataMd3.h"
#include "bench/FreshProgram.h"
#include "bench/GuiBenchmarkMain.h"
#include "collect/lists/ListText.h"
#include "collect/settings/LmSettin.h"
#include "database/model/DataMod.h"
#include "database/model/PhotoDatabase.h"
#include "platform/ui/RadioGroup.h"
#include "tests/support/HttpServerThread.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/ProcessMemory.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>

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
void routeSite(HttpTestServer &server, int pages, qint64 pictureSize,
               const HttpResponse::Generator &pictureBytes = HttpResponse::generatedBytes)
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
                     HttpResponse::generated(pictureSize, "image/jpeg", pictureBytes));
}

struct Site {
    Site(int pages, qint64 pictureSize) { routeSite(server, pages, pictureSize); }

    HttpTestServer server;
};

// A whole JPEG of exactly `size` bytes, made piece by piece as it is sent: a small picture whose
// header carries comment segments up to the size, as a camera's application data would.
class PaddedJpeg final {
public:
    explicit PaddedJpeg(qint64 size) : size_(size)
    {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QBuffer buffer(&picture_);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPG");
        // Everything between the start marker and the picture's own segments is comment: whole
        // segments, after one or two shorter ones that take up the rest.
        const qint64 padding = size - picture_.size();
        wholeSegments_ = padding / kWholeSegment;
        const qint64 rest = padding % kWholeSegment;
        if (rest >= kSegmentHead) {
            firstSegments_ = {rest};
        } else if (rest > 0) {
            const qint64 two = rest + kWholeSegment;
            firstSegments_ = {two / 2, two - two / 2};
            --wholeSegments_;
        }
    }

    QByteArray bytesAt(qint64 offset, qint64 length) const
    {
        QByteArray piece(length, 'c');
        const auto put = [&](qint64 at, QByteArrayView bytes) {
            const qint64 from = std::max(at, offset);
            const qint64 to = std::min(at + bytes.size(), offset + length);
            if (from < to)
                std::memcpy(piece.data() + (from - offset), bytes.data() + (from - at), size_t(to - from));
        };
        put(0, QByteArrayView(picture_).first(2));
        qint64 at = 2;
        for (qint64 segment : firstSegments_) {
            put(at, segmentHead(segment));
            at += segment;
        }
        const qint64 first = std::max<qint64>(0, (offset - at) / kWholeSegment - 1);
        const qint64 last = std::min(wholeSegments_, (offset + length - at) / kWholeSegment + 1);
        for (qint64 k = first; k < last; ++k)
            put(at + k * kWholeSegment, segmentHead(kWholeSegment));
        put(size_ - (picture_.size() - 2), QByteArrayView(picture_).sliced(2));
        return piece;
    }

private:
    static constexpr qint64 kSegmentHead = 4;
    static constexpr qint64 kWholeSegment = 2 + 0xffff;

    static QByteArray segmentHead(qint64 segment)
    {
        const qint64 length = segment - 2;
        return QByteArray("\xff\xfe", 2) + char(length >> 8) + char(length & 0xff);
    }

    qint64 size_;
    QByteArray picture_;
    std::vector<qint64> firstSegments_;
    qint64 wholeSegments_ = 0;
};

// One program start on fresh folders, set to save every picture into its pictures folder (no
// size or ratio check refuses one), with every message box answered OK and kept.
class ProgramRun {
public:
    explicit ProgramRun(const QByteArray &startAddress)
    {
        collect::TFormSetting &settings = program().FormSetting();
        settings.ScrollSpeed()->setValue(kChannels);
        settings.EditMaxURL()->setText("100000");
        settings.EditMaxImage()->setText("100000");
        settings.CheckFileSave()->setChecked(true);
        settings.CheckDBSave()->setChecked(false);
        settings.EditDirectory()->setText(pictures_.path());
        settings.CheckJPEG()->setChecked(true);
        settings.CheckSize()->setChecked(false);
        settings.CheckHiritsu()->setChecked(false);
        TFormMain &window = program().FormMain();
        window.setTargetWWW(true);
        window.ApplyTargetMode();
        window.show();
        window.ComboURL().setCurrentText(collect::AddressText(startAddress));
    }

    // The explore command, to the end of its run; the seconds it took.
    double crawl()
    {
        const auto start = Clock::now();
        program().FormMain().Tools().BtTansaku->click();
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (program().FormMain().Tools().BtStop->ImageIndex() == core::kStopIdle)
                loop.quit();
        });
        poll.start(5);
        loop.exec();
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

    LumadexMain &program() { return fresh_.program(); }

    // The message boxes shown, which a crawl must not need.
    QString messagesShown() const { return fresh_.asked().join(" / "); }
    QString picturesFolder() const { return pictures_.path(); }

private:
    QTemporaryDir pictures_;
    bench::FreshProgram fresh_;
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

enum class Road { Streaming, Listed, Registered };

// Size and ratio checks on, bounds that a large picture passes; then the file list, or a record
// in the sample database opened in import mode.
void takeRoad(LumadexMain &program, Road road)
{
    collect::TFormSetting &settings = program.FormSetting();
    const bool checks = road != Road::Streaming;
    settings.CheckSize()->setChecked(checks);
    settings.EditMinSize()->setText("5");
    settings.EditMaxSize()->setText("999999");
    settings.CheckHiritsu()->setChecked(checks);
    settings.EditHiritsu()->setText("200");
    settings.CheckDBSave()->setChecked(road == Road::Registered);
    if (road != Road::Registered)
        return;
    database::TDM &dm = program.DM();
    dm.RetargetTables(QStringLiteral("Sample"));
    dm.TaPhoto.Open();
    dm.TaGazou.Open();
    database::PhotoDatabase &photo = program.Photo();
    photo.setOpened(QStringLiteral("Sample"), false);
    photo.BindUserFields(dm.TaPhoto);
    photo.setDatabaseChosen(true);
}

// How many bytes the road kept: the listed file's size, or the stored picture's.
qint64 keptBytes(LumadexMain &program, Road road)
{
    db::Table &table = road == Road::Registered ? program.DM().TaGazou : program.DM3().TaList;
    table.Refresh();
    if (table.RecordCount() != 1)
        return -1;
    table.First();
    return road == Road::Registered ? program.DM().TaGazouBlobField().AsBytes().size()
                                    : table.FieldByName(QStringLiteral("サイズ")).AsLargeInt();
}

void BM_CrawlLargePictureRoad(benchmark::State &state)
{
    const auto road = Road(state.range(0));
    const qint64 pictureSize = small() ? 4 * 1000 * 1000 : 200 * 1000 * 1000;
    const PaddedJpeg jpeg(pictureSize);
    const HttpResponse::Generator picture = [&jpeg](qint64 offset, qint64 length) { return jpeg.bytesAt(offset, length); };
    for (auto _ : state) {
        support::HttpServerThread server([&](HttpTestServer &s) { routeSite(s, 1, pictureSize, picture); });
        ProgramRun run(server.baseUrl() + "/index.html");
        takeRoad(run.program(), road);
        support::resetPeakResident();
        const double rssBefore = support::residentMb();

        state.SetIterationTime(run.crawl());

        state.counters["peak_rss_mb"] = support::peakResidentMb() - rssBefore;
        state.counters["picture_mb"] = double(pictureSize) / 1e6;
        if (!run.messagesShown().isEmpty())
            state.SkipWithError(("a message box was shown: " + run.messagesShown()).toStdString().c_str());
        else if (keptBytes(run.program(), road) != pictureSize)
            state.SkipWithError("the picture was not kept whole");
    }
}

// The small pictures first, so the large ones show any growth beyond the peak they left.
BENCHMARK(BM_Crawl)->Arg(10 * 1000)->Arg(2 * 1000 * 1000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_CrawlLargePicture)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_CrawlLargePictureRoad)
    ->ArgName("road")
    ->Arg(int(Road::Streaming))
    ->Arg(int(Road::Listed))
    ->Arg(int(Road::Registered))
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    return RunGuiBenchmarks(argc, argv);
}
