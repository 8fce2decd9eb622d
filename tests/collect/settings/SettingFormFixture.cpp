/*
 * Builds a settings window for each test on a settings file that SetUp has just deleted, and gives
 * tests helpers to write and read raw values in the setting section and to see or set any control
 * by its object name. makeForm hands the form pointers into the fixture's http_ array, so proxy
 * changes made by the form land in controls the test can inspect. store writes what a later
 * makeForm will read, and stored reads what a form wrote. shown and setShown share one mapping
 * from control kind to text, so a value read by one can be fed back through the other.
 */
#include "tests/collect/settings/SettingFormFixture.h"

#include "core/CheckSetting.h"
#include "platform/settings/IniFile.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/StatusBar.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

namespace collect::test {

void SettingFormFixture::SetUp()
{
    // Deleting the file, rather than emptying its values, makes the next form find no stored
    // values at all, so every control starts at its default.
    QFile::remove(settings::IniFile::defaultPath());
}

std::unique_ptr<TFormSetting> SettingFormFixture::makeForm()
{
    // Each slot points into the fixture's http_ array, so the form works on controls owned by the
    // fixture, and those controls must outlive the form.
    TFormSetting::HttpControls controls{};
    for (size_t i = 0; i < http_.size(); ++i)
        controls[i] = &http_[i];
    return std::make_unique<TFormSetting>(messages_, log_, controls);
}

void SettingFormFixture::store(std::initializer_list<std::pair<QString, QString>> values)
{
    // A new IniFile is made for each call and writes into core::kSettingSection; values from
    // earlier calls stay in the file unless it is removed in between.
    settings::IniFile ini;
    for (const auto &[name, value] : values)
        ini.WriteString(core::kSettingSection, name, value);
}

QString SettingFormFixture::stored(const QString &name)
{
    // The default "<absent>" tells a missing value apart from a value stored as an empty text.
    return settings::IniFile().ReadString(core::kSettingSection, name, QStringLiteral("<absent>"));
}

QWidget *control(const TFormSetting &form, const QString &name)
{
    auto *widget = form.findChild<QWidget *>(name);
    EXPECT_NE(widget, nullptr) << name.toStdString();
    return widget;
}

QString shown(const QWidget *widget)
{
    if (const auto *edit = qobject_cast<const QLineEdit *>(widget))
        return edit->text();
    if (const auto *box = qobject_cast<const QCheckBox *>(widget))
        return box->isChecked() ? QStringLiteral("on") : QStringLiteral("off");
    // RadioGroup is matched with dynamic_cast rather than qobject_cast; the first kind that
    // matches decides what is returned.
    if (const auto *radio = dynamic_cast<const ui::RadioGroup *>(widget))
        return QString::number(radio->ItemIndex());
    if (const auto *bar = qobject_cast<const QScrollBar *>(widget))
        return QString::number(bar->value());
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    // Any other kind of widget fails the test and yields an empty text.
    ADD_FAILURE() << "no value shown by " << widget->objectName().toStdString();
    return {};
}

void setShown(QWidget *widget, const QString &value)
{
    // A check box is on only for exactly "on", and any other text unchecks it; radio and scroll
    // values go through toInt, which gives 0 for text that is not a number.
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        edit->setText(value);
    else if (auto *box = qobject_cast<QCheckBox *>(widget))
        box->setChecked(value == QStringLiteral("on"));
    else if (auto *radio = dynamic_cast<ui::RadioGroup *>(widget))
        radio->setItemIndex(value.toInt());
    else if (auto *bar = qobject_cast<QScrollBar *>(widget))
        bar->setValue(value.toInt());
    else
        ADD_FAILURE() << "cannot set " << widget->objectName().toStdString();
}

QString statusText(const TFormSetting &form)
{
    // Reads panel 0 of the child whose object name is StatusBar.
    return form.findChild<ui::StatusBar *>(QStringLiteral("StatusBar"))->panel(0).text();
}

} // namespace collect::test
