#pragma once
// A field of a dataset's current row, read and written as the program's
// types. A blank field reads as the empty text, 0, false or an invalid date.

#include "platform/db/TableDef.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace db {

class Dataset;

class Field final {
public:
    Field(Dataset &dataset, int index) : dataset_(&dataset), index_(index) {}

    int Index() const { return index_; }
    const FieldDef &Def() const;
    const QString &FieldName() const { return Def().name; }
    const QString &DisplayLabel() const { return Def().name; }
    FieldType DataType() const { return Def().type; }
    int Size() const { return Def().size; }
    bool Required() const { return Def().required; }

    bool IsNull() const { return Value().isNull(); }
    QVariant Value() const;
    void setValue(const QVariant &value);
    void Clear() { setValue(QVariant()); }

    QString AsString() const;
    void setAsString(const QString &text);
    int AsInteger() const;
    void setAsInteger(int value) { setValue(value); }
    qint64 AsLargeInt() const;
    void setAsLargeInt(qint64 value) { setValue(qlonglong(value)); }
    double AsFloat() const;
    void setAsFloat(double value) { setValue(value); }
    bool AsBoolean() const;
    void setAsBoolean(bool value) { setValue(value); }
    QDateTime AsDateTime() const;
    void setAsDateTime(const QDateTime &value) { setValue(value); }
    QByteArray AsBytes() const;
    void setAsBytes(const QByteArray &bytes) { setValue(bytes); }

private:
    Dataset *dataset_;
    int index_;
};

} // namespace db
