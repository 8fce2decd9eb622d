#pragma once
// A titled group of exclusive radio buttons addressed by item number, as the original's radio
// group: the index of the checked item, -1 while none is.

#include <QButtonGroup>
#include <QGroupBox>
#include <QStringList>

namespace ui {

class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const QString &title, const QStringList &items, QWidget *parent = nullptr);

    int ItemIndex() const { return buttons_.checkedId(); }
    // An index below -1 is taken as -1 (none checked), one past the last item as the last.
    void setItemIndex(int index);

signals:
    // The user checked an item; setItemIndex does not tell.
    void itemClicked(int index);

private:
    QButtonGroup buttons_;
};

} // namespace ui
