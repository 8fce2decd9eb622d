// Lumadex: a photo database with a web picture collector.

#include "app/Lumadex.h"
#include "platform/ui/Application.h"

int main(int argc, char **argv)
{
    ui::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumadex"));
    LumadexMain lumadex(app.messages());
    return lumadex.run();
}
