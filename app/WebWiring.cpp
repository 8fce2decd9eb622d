#include "app/WebWiring.h"

#include "app/ImageToolButton.h"
#include "app/LmMainDB.h"
#include "app/MainMenus.h"
#include "app/MainPages.h"
#include "app/MainToolBar.h"
#include "collect/web/WebView.h"
#include "platform/ui/Guard.h"

#include <QAction>

void connectWebView(TFormMain &window, collect::WebView &web, ui::MessageService &messages)
{
    MainToolBar &tools = window.Tools();
    MainMenus &menus = window.Menus();
    const auto command = [&messages](auto handler) { return ui::guarded(messages, handler); };

    const auto show = command([&web] { web.BtWebClick(); });
    QObject::connect(tools.BtWeb, &QToolButton::clicked, &window, show);
    QObject::connect(menus.WebW1, &QAction::triggered, &window, show);

    const auto back = command([&web] { web.BtBackClick(); });
    QObject::connect(tools.BtBack, &QToolButton::clicked, &window, back);
    QObject::connect(window.Pages().N2, &QAction::triggered, &window, back);
    QObject::connect(tools.BtForward, &QToolButton::clicked, &window, command([&web] { web.BtForwardClick(); }));

    QObject::connect(menus.H1, &QAction::triggered, &window, command([&web] { web.H1Click(); }));
    QObject::connect(menus.S2, &QAction::triggered, &window, command([&web] { web.S2Click(); }));

    const auto remember = [&web] { web.RememberEntries(); };
    QObject::connect(tools.BtDirectory, &QToolButton::clicked, &window, remember);
    QObject::connect(menus.D1, &QAction::triggered, &window, remember);
}
