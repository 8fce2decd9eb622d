#pragma once
// A picture control on a graphic or binary field of a data source's dataset: shows the
// picture the current row's bytes hold (a JPEG, a BMP or a GIF, told by its first bytes),
// decoded when the bytes change, never in a paint. Bytes that do not decode leave it empty
// and are reported once, when the row brings them.

#include "platform/dataui/FieldLink.h"

#include <QByteArray>
#include <QImage>
#include <QLabel>

namespace dataui {

class DBImage final : public QLabel {
    Q_OBJECT
public:
    DBImage(DataSource &source, const QString &dataField = {}, QWidget *parent = nullptr);

    const QString &DataField() const { return link_.fieldName(); }
    void setDataField(const QString &name) { link_.setFieldName(name); }

    // Null while the field is blank or its bytes do not decode.
    const QImage &Picture() const { return picture_; }

private:
    void showField();

    FieldLink link_;
    QByteArray bytes_; // what Picture() was decoded from
    QImage picture_;
};

} // namespace dataui
