// bench_browser: the picture browser's two paths a user waits on.
// ratio_list: listing a folder of 10,000 files (1,000 with LUMADEX_BENCH_SMALL) under the
// five-pattern mask, over QDir::entryList of the same folder with the same patterns, sorted
// by name without case.
// ratio_select: selecting a 4000 x 3000 JPEG (1600 x 1200 small) in the file list until the
// 133 x 124 preview is painted, over reading the file, one TurboJPEG decode at the scale that
// covers the preview and scaling that decode to the preview.

#include "bench/GuiBenchmarkMain.h"
#include "bench/SideBySide.h"
#include "core/Log.h"
#include "data/ShippedSchema.h"
#include "database/model/DataMod.h"
#include "database/model/PhotoDatabase.h"
#include "database/model/PhotoTables.h"
#include "database/model/PictureFolder.h"
#include "database/pages/FormDirectory.h"
#include "platform/db/Session.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/pictures/TestPictures.h"
#include "viewers/PictureControl.h"
#include "viewers/ViewWindows.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <stdexcept>

namespace {

const QString kMask = QStringLiteral("*.jpg;*.bmp;*.ico;*.wmf;*.emf");

bool small() { return qEnvironmentVariable("LUMADEX_BENCH_SMALL") == QLatin1String("1"); }

void fail(const QString &text) { throw std::runtime_error(text.toStdString()); }

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        fail("cannot write " + path);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail("cannot read " + path);
    return file.readAll();
}

class QuietLog final : public core::Log {
public:
    void LogNormal(const QString &) override {}
    void LogError(const QString &text) override { fail(text); }
};

// Names of five kinds in turn, two of them taken by the mask in either letter case.
void BM_ListFolder(benchmark::State &state)
{
    QTemporaryDir dir;
    const int files = small() ? 1000 : 10000;
    const char *extensions[] = {".jpg", ".JPG", ".bmp", ".txt", ".png"};
    for (int i = 0; i < files; ++i)
        writeFile(dir.filePath(QStringLiteral("picture%1%2").arg(i, 5, 10, QChar('0')).arg(QLatin1String(extensions[i % 5]))), {});
    const QStringList patterns = kMask.split(u';');
    const database::FileMask mask(kMask);
    bench::SideBySide sides;
    for (auto _ : state) {
        sides.ours([&] { return database::ReadPictureFolder(dir.path(), mask).files.size(); });
        sides.baseline([&] {
            return QDir(dir.path()).entryList(patterns, QDir::Files, QDir::Name | QDir::IgnoreCase).size();
        });
    }
    sides.report(state, "ratio_list");
}
BENCHMARK(BM_ListFolder)->Unit(benchmark::kMillisecond);

QImage decodeCovering(const QByteArray &jpeg, QSize cover)
{
    tjhandle handle = tjInitDecompress();
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    const auto *bytes = reinterpret_cast<const unsigned char *>(jpeg.constData());
    if (tjDecompressHeader3(handle, bytes, jpeg.size(), &width, &height, &subsampling, &colorspace) != 0)
        fail("header");
    int denominator = 8;
    while (denominator > 1 && ((width + denominator - 1) / denominator < cover.width()
                               || (height + denominator - 1) / denominator < cover.height()))
        denominator /= 2;
    QImage image((width + denominator - 1) / denominator, (height + denominator - 1) / denominator,
                 QImage::Format_RGB32);
    if (tjDecompress2(handle, bytes, jpeg.size(), image.bits(), image.width(), int(image.bytesPerLine()),
                      image.height(), TJPF_BGRX, TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS) != 0)
        fail("decode");
    tjDestroy(handle);
    return image;
}

void BM_SelectPicture(benchmark::State &state)
{
    QTemporaryDir dir;
    const QSize size = small() ? QSize(1600, 1200) : QSize(4000, 3000);
    const QByteArray jpeg = picture_test::Encode(picture_test::Gradient(size), "JPG");
    // Two files, so each selection is a change of the list's row.
    writeFile(dir.filePath(QStringLiteral("a.jpg")), jpeg);
    writeFile(dir.filePath(QStringLiteral("b.jpg")), jpeg);

    QTemporaryDir dataDir;
    db::Session session(dataDir.path());
    session.setShippedSchema(database::kPhotoAlias, data::shippedSchema());
    ui::MessageService messages;
    messages.setAnswerer([](const ui::Message &message) -> int { fail(message.text); return ui::IDOK; });
    database::TDM dm(session, fail);
    database::PhotoDatabase photo;
    QuietLog log;
    viewers::ViewWindows viewWindows(log);
    database::TFormDirectory browser(dm, photo, messages, log, viewWindows.FormView());
    browser.setDirectory(dir.path());
    const QSize preview = database::TFormDirectory::kPreviewSize;

    bench::SideBySide sides;
    int row = 0;
    for (auto _ : state) {
        row = 1 - row;
        sides.ours([&] {
            browser.FileListBox1->setCurrentRow(row);
            return browser.Image1->grab().width();
        });
        sides.baseline([&] {
            const QImage decoded = decodeCovering(readFile(dir.filePath(QStringLiteral("a.jpg"))), preview);
            return decoded.scaled(preview, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).width();
        });
    }
    if (browser.Image1->picture().isNull())
        fail("nothing was previewed");
    sides.report(state, "ratio_select");
}
BENCHMARK(BM_SelectPicture)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return RunGuiBenchmarks(argc, argv); }
