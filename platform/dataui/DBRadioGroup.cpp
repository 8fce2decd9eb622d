/*
 * Checks the radio item whose value equals the field's text, and sends the value of a clicked item
 * to the field through a FieldLink.
 */
#include "platform/dataui/DBRadioGroup.h"

namespace dataui {

DBRadioGroup::DBRadioGroup(DataSource &source, const QString &title, const QStringList &items,
                           const QString &dataField, QWidget *parent)
    : ui::RadioGroup(title, items, parent), link_(source, dataField, this), values_(items)
{
    connect(this, &ui::RadioGroup::itemClicked, this, &DBRadioGroup::clicked);
    connect(&link_, &FieldLink::changed, this, &DBRadioGroup::showField);
    showField();
}

void DBRadioGroup::setValues(const QStringList &values)
{
    values_ = values;
    showField();
}

void DBRadioGroup::showField()
{
    if (!link_.holdsEdit())
        setItemIndex(values_.indexOf(link_.text()));
}

void DBRadioGroup::clicked(int index)
{
    // A click that cannot be taken (read-only, an item without a value, or a refusal by the link)
    // checks the field's item again.
    if (readOnly_ || index >= values_.size() || !link_.edited(values_[index]))
        showField();
}

} // namespace dataui
