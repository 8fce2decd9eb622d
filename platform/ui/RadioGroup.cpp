/*
 * Builds one radio button per item in a vertical layout and registers each in the exclusive
 * QButtonGroup under its item index. As a result checkedId is the item number, and idClicked is
 * forwarded as itemClicked.
 */
#include "platform/ui/RadioGroup.h"

#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace ui {

RadioGroup::RadioGroup(const QString &title, const QStringList &items, QWidget *parent)
    : QGroupBox(title, parent)
{
    auto *layout = new QVBoxLayout(this);
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new QRadioButton(items[i], this);
        buttons_.addButton(button, i);
        layout->addWidget(button);
    }
    connect(&buttons_, &QButtonGroup::idClicked, this, &RadioGroup::itemClicked);
}

void RadioGroup::setItemIndex(int index)
{
    // With 3 items, -5 becomes -1 and 7 becomes 2. With no items both bounds are -1, so every
    // index means none.
    index = std::clamp(index, -1, int(buttons_.buttons().size()) - 1);
    if (index >= 0) {
        // setChecked does not emit idClicked, so changes made here stay silent.
        buttons_.button(index)->setChecked(true);
        return;
    }
    if (QAbstractButton *checked = buttons_.checkedButton()) {
        // An exclusive group never lets its last checked button go.
        buttons_.setExclusive(false);
        checked->setChecked(false);
        buttons_.setExclusive(true);
    }
}

} // namespace ui
