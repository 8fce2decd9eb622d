#pragma once
// Small makers for the controls of the settings window's pages, so each page builder reads as
// the list of its controls. A control gets its component name as object name.

#include "platform/ui/Guard.h"

#include <QString>

#include <initializer_list>

class QCheckBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace collect {

QLineEdit *newEdit(const QString &name, const QString &text = {});
// An edit a few characters wide, for numbers.
QLineEdit *newNumberEdit(const QString &name, const QString &text, int characters);
QCheckBox *newCheck(const QString &name, const QString &caption);
QPushButton *newButton(const QString &name, const QString &caption);
QGroupBox *newGroup(const QString &title, const QString &name = {});
QLabel *newLabel(const QString &caption, const QString &name = {});

// The widgets side by side; a null entry stands for stretching space.
QHBoxLayout *newRow(std::initializer_list<QWidget *> widgets);

// Lays out a group that sits inside another group, with narrow margins to save height.
void setInnerLayout(QGroupBox &group, QLayout *layout);

// What the original's edit mask of `digits` nines lets a user type: up to that many
// characters, each a digit or a blank. A stored text is still shown as it is.
void setDigitMask(QLineEdit &edit, int digits);

// Whenever the edit's text, typed or set, is no whole number, it becomes `replacement`.
void keepWholeNumber(QLineEdit &edit, const QString &replacement, const ui::ErrorReport &report);

// A control that comes and goes with a check box keeps its place, so the page does not jump.
void keepPlaceWhenHidden(QWidget &widget);

} // namespace collect
