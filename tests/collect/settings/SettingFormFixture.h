#pragma once
// A settings window on a fresh settings file, with seven HTTP controls of its own and every
// message box answered.

#include "collect/settings/LmSettin.h"
#include "platform/http/HttpControl.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/MessageAnswerer.h"
#include "tests/support/RecordingLog.h"

#include <QString>
#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <memory>
#include <utility>

namespace collect::test {

class SettingFormFixture : public testing::Test {
protected:
    void SetUp() override;

    std::unique_ptr<TFormSetting> makeForm();
    // Stores raw texts in section "Setting", as another program run may have left them.
    static void store(std::initializer_list<std::pair<QString, QString>> values);
    static QString stored(const QString &name);

    ui::MessageService messages_;
    support::MessageAnswerer answerer_{messages_};
    std::array<http::HttpControl, 7> http_;
    support::RecordingLog log_;
};

// The control of `form` named `name`; fails the test when there is none.
QWidget *control(const TFormSetting &form, const QString &name);
// What a control shows, as text: an edit's or label's text, "on"/"off" for a check box, the
// item index of a radio group, the position of a scroll bar.
QString shown(const QWidget *widget);
// Makes a control show `value` (in the terms of `shown`), as a user would.
void setShown(QWidget *widget, const QString &value);
QString statusText(const TFormSetting &form);

} // namespace collect::test
