#include "app/CrawlerWiring.h"

#include "app/ImageToolButton.h"
#include "app/LmMainDB.h"
#include "app/MainMenus.h"
#include "app/MainPages.h"
#include "app/MainToolBar.h"
#include "collect/web/Crawler.h"
#include "platform/ui/Guard.h"

#include <QAction>

void connectCrawler(TFormMain &window, collect::Crawler &crawler, ui::MessageService &messages)
{
    MainToolBar &tools = window.Tools();
    MainMenus &menus = window.Menus();
    collect::CrawlRun &run = crawler.Run();
    const auto command = [&messages](auto handler) { return ui::guarded(messages, handler); };

    const auto explore = command([&run] { run.BtTansakuClick(); });
    QObject::connect(tools.BtTansaku, &QToolButton::clicked, &window, explore);
    QObject::connect(menus.G1, &QAction::triggered, &window, explore);
    QObject::connect(menus.J1, &QAction::triggered, &window, explore);

    const auto collectMarked = command([&run] { run.BtSelectClick(); });
    QObject::connect(tools.BtSelect, &QToolButton::clicked, &window, collectMarked);
    QObject::connect(menus.T2, &QAction::triggered, &window, collectMarked);

    const auto stop = command([&run] { run.BtStopClick(); });
    QObject::connect(tools.BtStop, &QToolButton::clicked, &window, stop);
    QObject::connect(menus.S1, &QAction::triggered, &window, stop);
    // A run does not outlive the window: its rows are released before the program ends.
    QObject::connect(&window, &TFormMain::closing, &window, command([&window, &run] {
                         if (window.StopImageIndex() == core::kStopRunning)
                             run.BtStopClick();
                     }));

    QObject::connect(menus.MenuAllClear, &QAction::triggered, &window,
                     command([&crawler] { crawler.Lists().MenuAllClearClick(); }));
    QObject::connect(&window.Pages(), &QTabWidget::currentChanged, &window,
                     command([&crawler] { crawler.Parser().ShowCounts(); }));
}
