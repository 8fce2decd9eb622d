/*
 * Reads and writes one field of a dataset's current row by index. Each call goes back to the
 * dataset, so a Field keeps showing whatever row and edit state the dataset has now. The As
 * getters turn a null into the empty text, 0, false or an invalid date; the setters store the
 * given type through the dataset's setFieldValue.
 */
#include "platform/db/Field.h"

#include "platform/db/Dataset.h"
#include "platform/db/FieldValue.h"

namespace db {

const FieldDef &Field::Def() const { return dataset_->fieldDef(index_); }

QVariant Field::Value() const { return dataset_->fieldValue(index_); }

void Field::setValue(const QVariant &value) { dataset_->setFieldValue(index_, value); }

QString Field::AsString() const { return displayText(DataType(), Value()); }

void Field::setAsString(const QString &text) { setValue(text); }

int Field::AsInteger() const
{
    const QVariant v = Value();
    if (v.isNull())
        return 0;
    // Text is trimmed before it is parsed, so " 42 " gives 42, and text that does not parse gives
    // 0.
    if (isTextType(DataType()))
        return v.toString().trimmed().toInt();
    return v.toInt();
}

qint64 Field::AsLargeInt() const
{
    const QVariant v = Value();
    if (v.isNull())
        return 0;
    if (isTextType(DataType()))
        return v.toString().trimmed().toLongLong();
    return v.toLongLong();
}

double Field::AsFloat() const
{
    const QVariant v = Value();
    return v.isNull() ? 0.0 : v.toDouble();
}

bool Field::AsBoolean() const
{
    const QVariant v = Value();
    return !v.isNull() && v.toBool();
}

QDateTime Field::AsDateTime() const
{
    const QVariant v = Value();
    // Only date, date-time and time values convert. A date becomes the start of its day, a time
    // alone is placed on a fixed base day, and any other value gives an invalid date-time.
    switch (v.typeId()) {
    case QMetaType::QDate: return v.toDate().startOfDay();
    case QMetaType::QDateTime: return v.toDateTime();
    case QMetaType::QTime: return QDateTime(QDate(1899, 12, 30), v.toTime());
    default: return {};
    }
}

QByteArray Field::AsBytes() const
{
    const QVariant v = Value();
    if (v.isNull())
        return {};
    // Byte arrays come back as they are; any other value is the UTF-8 of its display text.
    return v.typeId() == QMetaType::QByteArray ? v.toByteArray() : AsString().toUtf8();
}

} // namespace db
