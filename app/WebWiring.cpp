/*
 * Connects the main window's tool buttons and menu actions to the web view's handlers. Where a
 * tool button and a menu item share a command, one lambda serves both, so they run the same
 * handler.
 */
#include "app/WebWiring.h"

#include "app/ImageToolButton.h"
#include "app/LmMainDB.h"
#include "app/MainMenus.h"
#include "app/MainPages.h"
#include "app/MainToolBar.h"
#include "collect/web/WebView.h"
#include "platform/ui/GuardedConnector.h"

#include <QAction>

void connectWebView(TFormMain &window, collect::WebView &web, ui::MessageService &messages)
{
    MainToolBar &tools = window.Tools();
    MainMenus &menus = window.Menus();
    const ui::GuardedConnector on(&window, messages);

    // Both the tool bar's Web button and the menu's WebW1 item call this one lambda.
    const auto show = [&web] { web.BtWebClick(); };
    on(tools.BtWeb, &QToolButton::clicked, show);
    on(menus.WebW1, &QAction::triggered, show);

    const auto back = [&web] { web.BtBackClick(); };
    on(tools.BtBack, &QToolButton::clicked, back);
    on(window.Pages().N2, &QAction::triggered, back);
    on(tools.BtForward, &QToolButton::clicked, [&web] { web.BtForwardClick(); });

    on(menus.H1, &QAction::triggered, [&web] { web.H1Click(); });
    on(menus.S2, &QAction::triggered, [&web] { web.S2Click(); });

    const auto remember = [&web] { web.RememberEntries(); };
    // These two use a plain QObject::connect with the window as context, so the connection ends
    // when the window is destroyed; the web view is captured by reference and must stay alive
    // until then.
    QObject::connect(tools.BtDirectory, &QToolButton::clicked, &window, remember);
    QObject::connect(menus.D1, &QAction::triggered, &window, remember);
}
