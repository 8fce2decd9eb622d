// Brannock: installs what Lumadex needs at run time from the folder it is started in.

#include "platform/ui/Application.h"
#include "setup/TFormInstall.h"
#include "setup/TerminationSignals.h"

int main(int argc, char **argv)
{
    ui::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brannock"));
    // Taken over before the window starts the archiver: asked to end, the program ends as a
    // closed window does, and a running archiver with it.
    setup::TerminationSignals termination;
    setup::TFormInstall form(setup::InstallSettings::fromEnvironment(QCoreApplication::applicationFilePath()),
                             app.messages());
    QObject::connect(&form, &setup::TFormInstall::closed, &app, &QCoreApplication::quit);
    QObject::connect(&termination, &setup::TerminationSignals::received, &form, &QWidget::close);
    form.show();
    return app.exec();
}
