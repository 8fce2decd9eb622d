/*
 * Sends every event delivery through guard, so an exception escaping a handler goes to the error
 * box of the application's message service and the event loop goes on.
 */
#include "platform/ui/Application.h"

namespace ui {

Application::Application(int &argc, char **argv)
    : QApplication(argc, argv)
{
    setQuitOnLastWindowClosed(false);
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    return notifyGuarded(*this, report_, receiver, event);
}

bool Application::notifyGuarded(QApplication &application, const ErrorReport &report,
                                QObject *receiver, QEvent *event)
{
    bool delivered = false;
    // The qualified call reaches the base delivery, not this override again; delivered stays false
    // when an exception escapes.
    guard(report, [&] { delivered = application.QApplication::notify(receiver, event); });
    return delivered;
}

} // namespace ui
