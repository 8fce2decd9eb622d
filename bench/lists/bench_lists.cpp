// The picture-address page of the crawler's lists on 100,000 rows (2,000 with
// LUMADEX_BENCH_SMALL) of a crawl's addresses, its grid shown offscreen at a window's size.
// ratio_grid_open: opening the grid's table, showing its first rows and jumping to its last row
// with the navigator, over a raw SQLite query that steps the rows in "No" order reading the
// grid's six columns.
// ratio_grid_order: choosing the order "URL" on that last row, the grid showing the rows where
// the row lands, over the same raw query in address order (served by the address index).

#include "bench/GuiBenchmarkMain.h"
#include "bench/RawSqlite.h"
#include "bench/SideBySide.h"
#include "collect/listpages/ListPages.h"
#include "collect/lists/CrawlTables.h"
#include "collect/lists/DataMd3.h"
#include "collect/lists/ListCommands.h"
#include "collect/lists/RunState.h"
#include "core/LinkMode.h"
#include "data/ShippedSchema.h"
#include "platform/dataui/DBGrid.h"
#include "platform/dataui/NavigatorBar.h"
#include "platform/db/Session.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/RadioGroup.h"
#include "tests/support/CrawlTestFrame.h"

#include <QCoreApplication>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <stdexcept>

namespace {

using namespace collect;

int rowCount() { return qEnvironmentVariableIsSet("LUMADEX_BENCH_SMALL") ? 2000 : 100000; }

using bench::check;
using bench::Connection;
using bench::Statement;

void fail(const QString &text) { throw std::runtime_error(text.toStdString()); }

// The list as a crawl leaves it: addresses of a few hundred hosts in the order they were found,
// so the address order is not the "No" order; a day's finds share their date.
class ListFile final {
public:
    ListFile() : session_(dir_.path())
    {
        session_.setShippedSchema(QStringLiteral("Photo"), data::shippedSchema());
        TDM3(session_, QString()).DM3Create(fail);
        Connection connection(file());
        sqlite3 *db = connection.get();
        check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
        Statement insert(db, "INSERT INTO \"_LinkIMG\"(\"No\",\"Host\",\"URL\",\"Date\",\"Mode\",\"Comment\",\"印\")"
                             " VALUES(?,?,?,?,0,'',?)");
        const int rows = rowCount();
        for (int no = 1; no <= rows; ++no) {
            const QByteArray host = "pics" + QByteArray::number(no * 7919 % 389) + ".example";
            const QByteArray url = "http://" + host + "/gallery/" + QByteArray::number(no * 104729 % rows) + "/photo"
                                   + QByteArray::number(no) + ".jpg";
            const QByteArray date = "2026-12-" + QByteArray::number(1 + no * 28 / rows).rightJustified(2, '0')
                                    + "T10:00:00.000";
            sqlite3_bind_int(insert.get(), 1, no);
            sqlite3_bind_text(insert.get(), 2, host.constData(), int(host.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(insert.get(), 3, url.constData(), int(url.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(insert.get(), 4, date.constData(), int(date.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(insert.get(), 5, no % 10 == 0 ? "○" : "", -1, SQLITE_STATIC);
            insert.step();
            insert.reset();
        }
        check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    }

    db::Session &session() { return session_; }
    QString file() const { return session_.fileOf(QStringLiteral("Photo")); }

private:
    QTemporaryDir dir_;
    db::Session session_;
};

ListFile &listFile()
{
    static ListFile file;
    return file;
}

// The list tables open, as the program opens them before its pages.
struct OpenLists {
    explicit OpenLists(db::Session &session) : dm3(session, QString()) { dm3.DM3Create(fail); }
    TDM3 dm3;
};

// The list pages as the program has them, the picture page on screen.
class Program final {
public:
    explicit Program(ListFile &file)
        : open(file.session())
        , lists(frame, dm3, run)
        , pages(frame, dm3, file.session().database(QStringLiteral("Photo")), lists, words, messages,
                PictureListCommands::InFlight{})
    {
        frame.PageMain().resize(1000, 700);
        frame.ShowPage(core::MainPage::LinkImage);
        frame.PageMain().show();
        QCoreApplication::processEvents();
    }

    dataui::DBGrid &grid() { return *pages.PicturePage().Grid; }

    void close()
    {
        dm3.TaLinkImg.Close();
        pages.DtLinkImg().Sync();
        QCoreApplication::processEvents();
    }

    // Opens the grid's table, shows its first rows, then its last row; the No shown there.
    QString openAndJumpToLast()
    {
        dm3.TaLinkImg.Open();
        pages.DtLinkImg().Sync();
        showNow();
        pages.PicturePage().Navigator->Last->click();
        showNow();
        return currentText(kNoField);
    }

    // Chooses an order of the page by its radio button; the address of the grid's current row.
    QString order(int choice)
    {
        pages.PicturePage().Order->findChildren<QRadioButton *>().at(choice)->click();
        showNow();
        return currentText(kUrlField);
    }

    QString currentText(const QString &field)
    {
        const dataui::CursorTableModel &model = grid().gridModel();
        for (int column = 0; column < model.columnCount(); ++column)
            if (model.fieldName(column) == field)
                return model.index(grid().currentIndex().row(), column).data().toString();
        fail("no column " + field);
        return {};
    }

    test::CrawlTestFrame frame;
    OpenLists open;
    TDM3 &dm3 = open.dm3;
    RunState run;
    ListCommands lists;
    core::ModeWords words = core::standardModeWords();
    ui::MessageService messages;
    CrawlListPages pages;

private:
    // What a user would see: the deferred work done and the grid painted, by the event loop.
    static void showNow() { QCoreApplication::processEvents(); }
};

// The grid's columns of every row in the order given; the last row's No and address.
std::pair<QString, QString> rawOrdered(sqlite3 *db, const char *order)
{
    const QByteArray sql = QByteArray("SELECT \"No\",\"Host\",\"URL\",\"Comment\",\"Date\",\"印\" FROM \"_LinkIMG\""
                                      " ORDER BY ")
                           + order;
    Statement rows(db, sql.constData());
    qint64 bytes = 0;
    int no = 0;
    QByteArray url;
    while (rows.step()) {
        no = sqlite3_column_int(rows.get(), 0);
        for (int c = 1; c < 6; ++c) {
            benchmark::DoNotOptimize(sqlite3_column_text(rows.get(), c));
            bytes += sqlite3_column_bytes(rows.get(), c);
        }
        url = reinterpret_cast<const char *>(sqlite3_column_text(rows.get(), 2));
    }
    benchmark::DoNotOptimize(bytes);
    return {QString::number(no), QString::fromUtf8(url)};
}

void BM_GridOpen(benchmark::State &state)
{
    Program program(listFile());
    Connection raw(listFile().file());
    bench::SideBySide sides;
    for (auto _ : state) {
        program.close();
        QString shown;
        sides.ours([&] { return shown = program.openAndJumpToLast(); });
        std::pair<QString, QString> last;
        sides.baseline([&] { return last = rawOrdered(raw.get(), "\"No\""); });
        if (shown != last.first)
            state.SkipWithError("the grid did not show the last row");
    }
    sides.report(state, "ratio_grid_open");
    state.counters["rows"] = rowCount();
}

void BM_GridOrder(benchmark::State &state)
{
    Program program(listFile());
    Connection raw(listFile().file());
    program.openAndJumpToLast();
    const QString lastAddress = program.currentText(kUrlField);
    bench::SideBySide sides;
    for (auto _ : state) {
        QString shown;
        sides.ours([&] { return shown = program.order(1); });
        sides.baseline([&] { return rawOrdered(raw.get(), "\"URL\""); });
        if (shown != lastAddress)
            state.SkipWithError("the grid left its row when the order changed");
        program.order(0);
    }
    sides.report(state, "ratio_grid_order");
    state.counters["rows"] = rowCount();
}

} // namespace

BENCHMARK(BM_GridOpen)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_GridOrder)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv) { return RunGuiBenchmarks(argc, argv); }
