#pragma once
// The page "探索設定(HD)" of the settings window: where a folder scan starts and whether it
// keeps earlier results.

class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace ui {
class RadioGroup;
}

namespace collect {

class HdSettingPage final {
public:
    // Adds the page to `pages`, which owns its widgets.
    explicit HdSettingPage(QTabWidget &pages);
    HdSettingPage(const HdSettingPage &) = delete;
    HdSettingPage &operator=(const HdSettingPage &) = delete;

    QWidget *TabHD;
    QLineEdit *EditStart;
    QPushButton *Button3;
    ui::RadioGroup *RadioKekka;
};

} // namespace collect
