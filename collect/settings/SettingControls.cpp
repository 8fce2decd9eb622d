/*
 * Provides makers and small behaviours shared by the settings pages. Each maker creates an
 * unparented widget and names it through ui::named, so ownership passes to whatever layout or
 * parent it is given. The other helpers shape layouts or attach rules to existing edits.
 */
#include "collect/settings/SettingControls.h"

#include "platform/settings/WholeNumber.h"
#include "platform/ui/Named.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace collect {
namespace {

using ui::named;

} // namespace

QLineEdit *newEdit(const QString &name, const QString &text)
{
    return named(new QLineEdit(text), name);
}

QLineEdit *newNumberEdit(const QString &name, const QString &text, int characters)
{
    QLineEdit *edit = newEdit(name, text);
    // The width is the advance of `characters` zeros plus four average characters for frame and
    // margins; with 5, "00000" fits with some room to spare.
    const int margins = 4 * edit->fontMetrics().averageCharWidth();
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QString(characters, u'0')) + margins);
    return edit;
}

QCheckBox *newCheck(const QString &name, const QString &caption)
{
    return named(new QCheckBox(caption), name);
}

QPushButton *newButton(const QString &name, const QString &caption)
{
    return named(new QPushButton(caption), name);
}

QGroupBox *newGroup(const QString &title, const QString &name)
{
    return named(new QGroupBox(title), name);
}

QLabel *newLabel(const QString &caption, const QString &name)
{
    return named(new QLabel(caption), name);
}

QHBoxLayout *newRow(std::initializer_list<QWidget *> widgets)
{
    auto *row = new QHBoxLayout;
    for (QWidget *widget : widgets) {
        if (widget)
            row->addWidget(widget);
        else
            row->addStretch();
    }
    return row;
}

void setInnerLayout(QGroupBox &group, QLayout *layout)
{
    layout->setContentsMargins(8, 4, 8, 4);
    group.setLayout(layout);
}

void setDigitMask(QLineEdit &edit, int digits)
{
    edit.setMaxLength(digits);
    const QRegularExpression digitsOrBlanks(QStringLiteral("[0-9 ]{0,%1}").arg(digits));
    // The validator is parented to the edit, so it goes with the edit. With 3 digits the pattern
    // is [0-9 ]{0,3}: "12 " passes and "12a" does not.
    edit.setValidator(new QRegularExpressionValidator(digitsOrBlanks, &edit));
}

void keepWholeNumber(QLineEdit &edit, const QString &replacement, const ui::ErrorReport &report)
{
    // The edit is the connection's context, so the check goes away with the edit. Setting a
    // different replacement text fires textChanged once more with that text.
    QObject::connect(&edit, &QLineEdit::textChanged, &edit,
                     ui::guarded(report, [&edit, replacement](const QString &text) {
                         if (!settings::WholeNumber(text))
                             edit.setText(replacement);
                     }));
}

void keepPlaceWhenHidden(QWidget &widget)
{
    QSizePolicy policy = widget.sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget.setSizePolicy(policy);
}

} // namespace collect
