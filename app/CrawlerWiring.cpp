/*
 * Connects the crawler's start, collect and stop commands to both the tool buttons and the menu
 * items. Each handler is wrapped by a GuardedConnector on the window, so a throw is shown as a
 * message. Closing the window stops a run that is still going, clear-all empties the crawler's
 * lists, and every tab change shows the parser's counts.
 */
#include "app/CrawlerWiring.h"

#include "app/ImageToolButton.h"
#include "app/LmMainDB.h"
#include "app/MainMenus.h"
#include "app/MainPages.h"
#include "app/MainToolBar.h"
#include "collect/web/Crawler.h"
#include "platform/ui/GuardedConnector.h"

#include <QAction>

void connectCrawler(TFormMain &window, collect::Crawler &crawler, ui::MessageService &messages)
{
    MainToolBar &tools = window.Tools();
    MainMenus &menus = window.Menus();
    collect::CrawlRun &run = crawler.Run();
    const ui::GuardedConnector on(&window, messages);

    const auto explore = [&run] { run.BtTansakuClick(); };
    on(tools.BtTansaku, &QToolButton::clicked, explore);
    on(menus.G1, &QAction::triggered, explore);
    on(menus.J1, &QAction::triggered, explore);

    const auto collectMarked = [&run] { run.BtSelectClick(); };
    on(tools.BtSelect, &QToolButton::clicked, collectMarked);
    on(menus.T2, &QAction::triggered, collectMarked);

    const auto stop = [&run] { run.BtStopClick(); };
    on(tools.BtStop, &QToolButton::clicked, stop);
    on(menus.S1, &QAction::triggered, stop);
    // A run does not outlive the window: its rows are released before the program ends.
    on(&window, &TFormMain::closing, [&window, &run] {
        // The stop button's image index doubles as the run flag: kStopRunning means a run is in
        // progress, so stop is pressed only then.
        if (window.StopImageIndex() == core::kStopRunning)
            run.BtStopClick();
    });

    on(menus.MenuAllClear, &QAction::triggered, [&crawler] { crawler.Lists().MenuAllClearClick(); });
    on(&window.Pages(), &QTabWidget::currentChanged, [&crawler] { crawler.Parser().ShowCounts(); });
}
