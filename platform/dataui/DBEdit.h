#pragma once
// A line edit on a field of a data source's dataset: shows the current row's field as its type
// shows it, and puts what the user types into the pending row (see FieldLink), parsed by the
// field's type. A text the field refuses stays in the edit, and is reported when the user
// leaves the edit or presses Enter. The edit's own read-only flag keeps the user out.

#include "platform/dataui/FieldLink.h"

#include <QLineEdit>

namespace dataui {

class DBEdit final : public QLineEdit {
    Q_OBJECT
public:
    DBEdit(DataSource &source, const QString &dataField = {}, QWidget *parent = nullptr);

    const QString &DataField() const { return link_.fieldName(); }
    void setDataField(const QString &name) { link_.setFieldName(name); }

signals:
    // The text shown changed, by the user or by the data (a move, a new row, a write), or a
    // new record was started even though its field shows the same text.
    void changed();

private:
    void showField(bool newRecord);

    FieldLink link_;
};

} // namespace dataui
