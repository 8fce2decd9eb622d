#pragma once
// A multi-line edit on a memo field of a data source's dataset: shows the current row's text
// and puts what the user types into the pending row (see FieldLink). The edit's own read-only
// flag keeps the user out.

#include "platform/dataui/FieldLink.h"

#include <QPlainTextEdit>

namespace dataui {

class DBMemo final : public QPlainTextEdit {
    Q_OBJECT
public:
    DBMemo(DataSource &source, const QString &dataField = {}, QWidget *parent = nullptr);

    const QString &DataField() const { return link_.fieldName(); }
    void setDataField(const QString &name) { link_.setFieldName(name); }

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    void showField();

    FieldLink link_;
    bool showing_ = false; // the text changes by showField, not by the user
};

} // namespace dataui
