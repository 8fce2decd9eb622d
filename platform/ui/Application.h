#pragma once
// The program's application object. It owns the message service of the program and is the
// backstop of the guards: an exception that escapes any event delivery is shown in the
// standard error box and the event loop goes on.

#include "platform/ui/Guard.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>

namespace ui {

class Application final : public QApplication {
public:
    // The last window's closing does not quit: the main window's close ends the program.
    Application(int &argc, char **argv);

    MessageService &messages() { return messages_; }

    bool notify(QObject *receiver, QEvent *event) override;

    // Delivers event as QApplication does; an exception escaping the delivery goes to report.
    static bool notifyGuarded(QApplication &application, const ErrorReport &report,
                              QObject *receiver, QEvent *event);

private:
    MessageService messages_;
    ErrorReport report_ = errorBox(messages_);
};

} // namespace ui
