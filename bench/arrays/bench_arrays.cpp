// Growing the thumbnail grid's two arrays from 0 to 60 elements each, against making the same
// 120 widgets directly on the same kind of window: what naming, placing and hooking cost.

#include "bench/GuiBenchmarkMain.h"
#include "bench/SideBySide.h"
#include "kit/ExtArr.h"
#include "kit/StdArr.h"

#include <QLabel>
#include <memory>

namespace {

constexpr int kElements = 60;

std::unique_ptr<QWidget> makeWindow()
{
    auto window = std::make_unique<QWidget>();
    window->setObjectName("FormMulti");
    window->resize(1000, 800);
    window->show();
    return window;
}

int growArrays(QWidget &window)
{
    auto *pictures = new kit::TArImage(&window);
    pictures->setObjectName("ArImage1");
    auto *titles = new kit::TArLabel(&window);
    titles->setObjectName("ArLabel1");
    pictures->SetNumOfArry(kElements);
    titles->SetNumOfArry(kElements);
    return pictures->NumOfArry() + titles->NumOfArry();
}

template <typename Widget>
void makeDirectly(QWidget &window, const QString &prefix)
{
    for (int n = 1; n <= kElements; ++n) {
        auto *widget = new Widget(&window);
        widget->setObjectName(prefix + QString::number(n));
        widget->adjustSize();
        widget->move(15 * n, 30 * n % 700);
        widget->show();
    }
}

int makeWidgetsDirectly(QWidget &window)
{
    makeDirectly<kit::TImage>(window, "ArImage1_");
    makeDirectly<QLabel>(window, "ArLabel1_");
    return int(window.children().size());
}

void BM_GrowArrays(benchmark::State &state)
{
    // The first widgets of a process pay for the style and fonts; neither side should.
    growArrays(*makeWindow());
    makeWidgetsDirectly(*makeWindow());
    bench::SideBySide sides;
    for (auto _ : state) {
        const std::unique_ptr<QWidget> ours = makeWindow();
        const std::unique_ptr<QWidget> baseline = makeWindow();
        sides.ours([&] { return growArrays(*ours); });
        sides.baseline([&] { return makeWidgetsDirectly(*baseline); });
    }
    sides.report(state, "ratio_grow");
}

const int kIterations = qEnvironmentVariable("LUMADEX_BENCH_SMALL") == QLatin1String("1") ? 5 : 200;
BENCHMARK(BM_GrowArrays)->Iterations(kIterations)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunGuiBenchmarks(argc, argv);
}
