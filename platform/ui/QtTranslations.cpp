/*
 * Loads Qt's Japanese qtbase translations from Qt's translations folder and installs the
 * translator only when the load succeeded; the application keeps a pointer to translator, so
 * translator must outlive its use.
 */
#include "platform/ui/QtTranslations.h"

#include <QLibraryInfo>

namespace ui {

bool InstallJapaneseQtTexts(QCoreApplication &application, QTranslator &translator)
{
    if (!translator.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    return application.installTranslator(&translator);
}

} // namespace ui
