// Brannock: installs what Lumadex needs at run time from the folder it is started in.

#include "platform/ui/Application.h"
#include "setup/TFormInstall.h"

int main(int argc, char **argv)
{
    ui::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brannock"));
    setup::TFormInstall form(setup::InstallSettings::fromEnvironment(QCoreApplication::applicationFilePath()),
                             app.messages());
    QObject::connect(&form, &setup::TFormInstall::closed, &app, &QCoreApplication::quit);
    form.show();
    return app.exec();
}
