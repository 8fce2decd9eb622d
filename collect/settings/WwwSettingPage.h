#pragma once
// The page "探索設定(WWW)" of the settings window: how the crawler explores the web.

#include "platform/ui/Guard.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QScrollBar;
class QTabWidget;
class QWidget;

namespace ui {
class RadioGroup;
}

namespace collect {

class WwwSettingPage final {
public:
    // Adds the page to `pages`, which owns its widgets.
    WwwSettingPage(QTabWidget &pages, const ui::ErrorReport &report);
    WwwSettingPage(const WwwSettingPage &) = delete;
    WwwSettingPage &operator=(const WwwSettingPage &) = delete;

    // CheckLinkMax and EditLinkMax are shown exactly while CheckGaibu is on.
    void ShowLinkMaxControls();

    QWidget *TabWWW;
    QLineEdit *EditStartURL;
    ui::RadioGroup *RadioKekkaWWW;
    QLineEdit *EditMaxImage;
    QLineEdit *EditMaxURL;
    QLineEdit *EditUchikiri;
    QCheckBox *CheckGaibu;
    QCheckBox *CheckLinkMax;
    QLineEdit *EditLinkMax;
    QScrollBar *ScrollSpeed;
    QLabel *LabelSpeed;

private:
    QWidget *buildStartGroup();
    QWidget *buildLimitGroup();
    QWidget *buildLinkGroup();
    QWidget *buildSpeedGroup();
};

} // namespace collect
