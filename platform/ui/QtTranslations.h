#pragma once
// Qt's own texts (file, colour and font dialogs, standard buttons) in the program's language.

#include <QCoreApplication>
#include <QTranslator>

namespace ui {

// Loads Qt's Japanese translations from Qt's translations folder into translator and installs
// it in application. False when the translations are not installed: Qt's texts stay English.
bool InstallJapaneseQtTexts(QCoreApplication &application, QTranslator &translator);

} // namespace ui
