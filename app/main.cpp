// Lumadex: a photo database with a web picture collector.

#include "app/Lumadex.h"
#include "platform/ui/Application.h"
#include "platform/ui/QtTranslations.h"

int main(int argc, char **argv)
{
    ui::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumadex"));
    QTranslator qtTexts;
    ui::InstallJapaneseQtTexts(app, qtTexts);
    LumadexMain lumadex(app.messages());
    return lumadex.run();
}
