// Qt's own dialogs speak Japanese once the program has installed Qt's translations.

#include "platform/ui/QtTranslations.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Builds a standard button box and joins its Save and Cancel labels, so one string shows whether
// Qt's own texts are translated.
QString saveButtonText()
{
    QDialogButtonBox buttons(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
    return buttons.button(QDialogButtonBox::Save)->text() + " " + buttons.button(QDialogButtonBox::Cancel)->text();
}

TEST(QtTranslations, QtsOwnDialogTextsAreJapanese)
{
    // Read before the translator is installed, so the comparisons below show what installing it
    // changed.
    const QString english = saveButtonText();
    const QString caption = QCoreApplication::translate("QFileDialog", "Save As");
    QTranslator translator;
    ASSERT_TRUE(ui::InstallJapaneseQtTexts(*qApp, translator));
    EXPECT_NE(saveButtonText(), english);
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "Save As"), caption);
    EXPECT_FALSE(saveButtonText().contains(QLatin1String("Save")));
    // Removes the translator, so tests run later in the same application see Qt's untranslated
    // texts.
    QCoreApplication::removeTranslator(&translator);
}

} // namespace
