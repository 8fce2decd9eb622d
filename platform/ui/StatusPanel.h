#pragma once
// One numbered panel of a StatusBar: plain text in a panel of a set width that its text
// never widens. The width grows to the widest of the texts the panel is known to show,
// measured in its font; a panel with no such texts is the first to give way.

#include <QLabel>

namespace ui {

class StatusPanel final : public QLabel {
public:
    explicit StatusPanel(int width, QWidget *parent = nullptr);

    // The panel is at least as wide as each of these texts needs.
    void fitTexts(const QStringList &texts);
    bool givesWayFirst() const { return fitted_.isEmpty(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    int width_;
    QStringList fitted_;
};

} // namespace ui
