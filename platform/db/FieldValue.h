#pragma once
// How a field's value is held in a record buffer, stored in SQLite and shown
// as text. Buffers hold QString, int, double, bool, QDate, QTime, QDateTime or
// QByteArray by the field's type; a blank field (also an empty text) is a
// null QVariant.

#include "platform/db/TableDef.h"

#include <QByteArrayView>
#include <QVariant>

namespace db {

class Statement;

// The column type SQLite declares for a field (it gives the column the
// storage class the value needs, and tells query results their field type).
QString sqlColumnType(FieldType type);
FieldType fieldTypeOfColumn(const QString &declaredType);

// Converts a value of any kind to the buffer form of the field's type, with
// the field's width and range applied. Throws DatabaseError on a value the
// field cannot take.
QVariant coerce(const FieldDef &field, const QVariant &value);
// Whether the alpha field holds the text whole, its width counted as the field counts it.
bool holdsWhole(const FieldDef &field, QStringView text);
// A whole number that the integer field cannot hold (so no row holds it either).
bool beyondRange(const FieldDef &field, const QVariant &value);

QVariant toStorage(FieldType type, const QVariant &bufferValue);

// A result column as the engine holds it for the field's type: a number, or the bytes of a
// text or a blob (valid until the statement moves on).
struct StoredValue {
    enum class Kind : quint8 { Null, Integer, Real, Bytes };
    Kind kind = Kind::Null;
    qint64 integer = 0;
    double real = 0;
    QByteArrayView bytes;
};
StoredValue readColumn(FieldType type, const Statement &statement, int column);
QVariant fromStored(FieldType type, const StoredValue &value);
QVariant fromColumn(FieldType type, const Statement &statement, int column);

// Text of a buffer value as the program shows it (dates as yyyy/MM/dd).
QString displayText(FieldType type, const QVariant &bufferValue);

} // namespace db
