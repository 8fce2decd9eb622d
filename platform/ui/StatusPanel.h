#pragma once
// One numbered panel of a StatusBar: plain text in a panel of a set width that its text
// never widens and that gives way when the window is narrower than the bar.

#include <QLabel>

namespace ui {

class StatusPanel final : public QLabel {
public:
    explicit StatusPanel(int width, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    int width_;
};

} // namespace ui
