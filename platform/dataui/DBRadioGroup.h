#pragma once
// A radio group on a field of a data source's dataset: the item whose value is the current
// row's field text is checked, none when no value matches. Each item's value is its caption
// unless setValues gives the field's own texts (a Boolean field reads "False" and "True").
// A click of the user puts the item's value into the pending row, unless the group is
// read-only.

#include "platform/dataui/FieldLink.h"
#include "platform/ui/RadioGroup.h"

namespace dataui {

class DBRadioGroup final : public ui::RadioGroup {
    Q_OBJECT
public:
    DBRadioGroup(DataSource &source, const QString &title, const QStringList &items,
                 const QString &dataField = {}, QWidget *parent = nullptr);

    const QString &DataField() const { return link_.fieldName(); }
    void setDataField(const QString &name) { link_.setFieldName(name); }
    // One per item, in the items' order.
    void setValues(const QStringList &values);
    bool ReadOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }

private:
    void showField();
    void clicked(int index);

    FieldLink link_;
    QStringList values_;
    bool readOnly_ = false;
};

} // namespace dataui
