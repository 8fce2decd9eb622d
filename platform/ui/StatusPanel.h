#pragma once
// One numbered panel of a StatusBar: plain text in a panel of a set width that its text
// never widens and that gives way when the window is narrower than the bar. The width grows
// to the widest of the texts the panel is known to show, measured in its font.

#include <QLabel>

namespace ui {

class StatusPanel final : public QLabel {
public:
    explicit StatusPanel(int width, QWidget *parent = nullptr);

    // The panel is at least as wide as each of these texts needs.
    void fitTexts(const QStringList &texts);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    int width_;
    QStringList fitted_;
};

} // namespace ui
