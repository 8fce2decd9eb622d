/*
 * Converts field values between four forms: whatever a caller supplies, the buffer form that
 * coerce returns after checking type, width and range, the form toStorage binds into SQLite, and
 * the text displayText shows. On the read path, readColumn takes a result column as a number or as
 * borrowed bytes, and fromStored turns that into the buffer form. fromColumn chains the two for a
 * single read, while ResultRows keeps the StoredValue in between. sqlColumnType and
 * fieldTypeOfColumn map field types to declared column types and back. Dates and times are stored
 * as the fixed texts below, and the readers expect exactly those texts.
 */
#include "platform/db/FieldValue.h"

#include "platform/db/AnsiWidth.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Statement.h"

#include <QDateTime>
#include <limits>
#include <utility>

namespace db {
namespace {

// toStorage writes these three texts and storedDate, fromStored and storedDateTime read them back,
// so a change here leaves existing rows unreadable. Their fields are zero-padded to fixed widths,
// so texts of one type sort in time order.
const QString kDateStorage = QStringLiteral("yyyy-MM-dd");
const QString kTimeStorage = QStringLiteral("HH:mm:ss.zzz");
const QString kDateTimeStorage = QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz");

[[noreturn]] void invalid(const FieldDef &field, const QVariant &value)
{
    throw DatabaseError(QStringLiteral("'%1' is not a valid value for field '%2'")
                            .arg(value.toString(), field.name));
}

// Only SmallInt and LargeInt have ranges of their own. Integer, AutoInc, Boolean and every other
// type get the 32-bit range, so a SmallInt given 40000 fails the check in toInteger.
std::pair<qint64, qint64> integerRange(FieldType type)
{
    switch (type) {
    case FieldType::SmallInt: return {-32768, 32767};
    case FieldType::LargeInt: return {std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()};
    default: return {std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()};
    }
}

// Reads a whole number from a double (rounded to the nearest, so 2.4 gives 2), from a bool (1 or
// 0) or from trimmed text in base 10. So " 42 " gives 42, while "4.0" and "0x10" are rejected. The
// result must then fit the field type's range.
qint64 toInteger(const FieldDef &field, const QVariant &value)
{
    bool ok = false;
    qint64 n = 0;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // -min is 2^63, the first double beyond the range.
        ok = d >= double(std::numeric_limits<qint64>::min()) && d < -double(std::numeric_limits<qint64>::min());
        n = qRound64(d);
        break;
    }
    case QMetaType::Bool:
        n = value.toBool() ? 1 : 0;
        ok = true;
        break;
    default:
        n = value.toString().trimmed().toLongLong(&ok);
    }
    // A NaN fails both comparisons in the double branch, so it is rejected here along with text
    // that is not a number.
    if (!ok)
        invalid(field, value);
    const auto [low, high] = integerRange(field.type);
    if (n < low || n > high)
        throw DatabaseError(QStringLiteral("%1 is not a valid value for field '%2'. "
                                           "The allowed range is %3 to %4")
                                .arg(n).arg(field.name).arg(low).arg(high));
    return n;
}

// Accepts slashes or dashes, with a month and day of one or two digits. The stored form yyyy-MM-dd
// matches the second format, so a stored date read back also parses.
QDate parseDate(const QString &text)
{
    for (const QString &format : {QStringLiteral("yyyy/M/d"), QStringLiteral("yyyy-M-d")}) {
        const QDate date = QDate::fromString(text, format);
        if (date.isValid())
            return date;
    }
    return {};
}

// Tries the ISO form with milliseconds first, then the slash form with seconds, then without
// seconds, and finally a bare date taken as the start of that day. The loop checks validity before
// each attempt, so the first form that parses wins.
QDateTime parseDateTime(const QString &text)
{
    QDateTime dt = QDateTime::fromString(text, Qt::ISODateWithMs);
    for (const QString &format : {QStringLiteral("yyyy/M/d H:mm:ss"), QStringLiteral("yyyy/M/d H:mm")}) {
        if (dt.isValid())
            break;
        dt = QDateTime::fromString(text, format);
    }
    if (!dt.isValid()) {
        const QDate date = parseDate(text);
        if (date.isValid())
            dt = date.startOfDay();
    }
    return dt;
}

// The stored form "yyyy-MM-dd", read without the cost of a format parser.
QDate storedDate(const QString &text)
{
    // Any text that is not exactly ten characters with dashes at positions 4 and 7 goes to the
    // format parser. Otherwise the other eight characters are taken as digits, and the QDate
    // constructor gives an invalid date for an impossible month or day.
    if (text.size() != 10 || text[4] != u'-' || text[7] != u'-')
        return QDate::fromString(text, kDateStorage);
    // number(5, 2) reads the characters at positions 5 and 6, the month, by accumulating n = n *
    // 10 + digit.
    const auto number = [&](int from, int length) {
        int n = 0;
        for (int i = from; i < from + length; ++i)
            n = n * 10 + (text[i].unicode() - u'0');
        return n;
    };
    return QDate(number(0, 4), number(5, 2), number(8, 2));
}

// Building a local date-time from its text costs far more than comparing the text, and a
// table's rows mostly share a few values (the day each was listed): each way, the last
// conversion is kept.
QDateTime storedDateTime(const QString &text)
{
    // The cache is per thread, so threads reading rows neither share it nor need a lock. A caller
    // receives a copy of the cached value.
    thread_local QString lastText;
    thread_local QDateTime last;
    if (text != lastText) {
        last = QDateTime::fromString(text, kDateTimeStorage);
        lastText = text;
    }
    return last;
}

// The stored form holds the date and the time of day as the value reads them, and no zone, so
// they alone decide it (comparing the instants would cost a time-zone look-up each).
QString dateTimeStorage(const QDateTime &value)
{
    thread_local QDate lastDate;
    thread_local QTime lastTime;
    thread_local QString last;
    const QDate date = value.date();
    const QTime time = value.time();
    // The empty check forces the first conversion on each thread, since the cached date and time
    // start as null values. After that, a value with the same date and time of day reuses the text
    // whatever its zone.
    if (last.isEmpty() || date != lastDate || time != lastTime) {
        last = value.toString(kDateTimeStorage);
        lastDate = date;
        lastTime = time;
    }
    return last;
}

} // namespace

// SQLite derives a column's affinity from substrings of its declared type. Names containing INT
// get integer affinity, so Boolean is stored as 1 or 0. Names containing TEXT get text affinity,
// which the date storage forms rely on. NUMBER_REAL gets real affinity and the _BLOB names blob
// affinity.
QString sqlColumnType(FieldType type)
{
    switch (type) {
    case FieldType::String: return QStringLiteral("ALPHA_TEXT");
    case FieldType::Memo: return QStringLiteral("MEMO_TEXT");
    case FieldType::SmallInt: return QStringLiteral("SMALLINT");
    case FieldType::Integer: return QStringLiteral("INTEGER");
    case FieldType::LargeInt: return QStringLiteral("LARGEINT");
    case FieldType::AutoInc: return QStringLiteral("AUTOINC_INTEGER");
    case FieldType::Boolean: return QStringLiteral("BOOLEAN_INT");
    case FieldType::Float: return QStringLiteral("NUMBER_REAL");
    case FieldType::Date: return QStringLiteral("DATE_TEXT");
    case FieldType::Time: return QStringLiteral("TIME_TEXT");
    case FieldType::DateTime: return QStringLiteral("DATETIME_TEXT");
    case FieldType::Blob: return QStringLiteral("BINARY_BLOB");
    case FieldType::Graphic: return QStringLiteral("GRAPHIC_BLOB");
    }
    // Reached only for a value outside the enum, and it declares a plain blob column.
    return QStringLiteral("BLOB");
}

FieldType fieldTypeOfColumn(const QString &declaredType)
{
    // Every type must appear here for its declared type to map back to it. A type missing from the
    // list would read back as Integer or Memo.
    static const FieldType all[] = {FieldType::String, FieldType::Memo, FieldType::SmallInt,
                                    FieldType::Integer, FieldType::LargeInt, FieldType::AutoInc, FieldType::Boolean,
                                    FieldType::Float, FieldType::Date, FieldType::Time,
                                    FieldType::DateTime, FieldType::Blob, FieldType::Graphic};
    for (FieldType type : all)
        if (declaredType.compare(sqlColumnType(type), Qt::CaseInsensitive) == 0)
            return type;
    // An expression column: text unless it is plainly numeric.
    if (declaredType.contains(QLatin1String("INT"), Qt::CaseInsensitive))
        return FieldType::Integer;
    // For example, "BIGINT" gives Integer, while "VARCHAR" or an empty declared type gives Memo.
    return FieldType::Memo;
}

// Parses only text in base 10, so a double, a non-numeric text or a non-integer field gives false.
// The answer is true only when the number parses but lies outside integerRange, for example 70000
// for a SmallInt.
bool beyondRange(const FieldDef &field, const QVariant &value)
{
    if (!isIntegerType(field.type))
        return false;
    bool ok = false;
    const qint64 n = value.toString().trimmed().toLongLong(&ok);
    const auto [low, high] = integerRange(field.type);
    return ok && (n < low || n > high);
}

bool holdsWhole(const FieldDef &field, QStringView text)
{
    // A CodePage field counts the text with ansiWidth and any other field with byteWidth. The
    // count is then compared with field.size.
    return (field.width == TextWidth::CodePage ? ansiWidth(text) : byteWidth(text)) <= field.size;
}

QVariant coerce(const FieldDef &field, const QVariant &value)
{
    // An empty text or byte string is a blank field, as the original engine stores it, and so is
    // the null date or time that a blank field reads as.
    const bool emptyText = value.typeId() == QMetaType::QString && value.toString().isEmpty();
    const bool emptyBytes = value.typeId() == QMetaType::QByteArray && value.toByteArray().isEmpty();
    const bool nullDate = (value.typeId() == QMetaType::QDate && value.toDate().isNull())
                          || (value.typeId() == QMetaType::QTime && value.toTime().isNull())
                          || (value.typeId() == QMetaType::QDateTime && value.toDateTime().isNull());
    // These blank checks come before the switch, so a blank input becomes a null QVariant for
    // every field type, including Boolean and the integer types.
    if (value.isNull() || emptyText || emptyBytes || nullDate)
        return {};
    switch (field.type) {
    case FieldType::String: {
        // A bool becomes "True" or "False", the same text displayText gives a Boolean field.
        const QString text = value.typeId() == QMetaType::Bool ? (value.toBool() ? "True" : "False")
                                                                : value.toString();
        // A CodePage field quietly cuts text to its size, while any other String field throws
        // instead of storing text that is too long.
        if (field.width == TextWidth::CodePage)
            return truncateToWidth(text, field.size);
        if (!holdsWhole(field, text))
            throw DatabaseError(QStringLiteral("Field '%1' holds at most %2 bytes").arg(field.name).arg(field.size));
        return text;
    }
    case FieldType::Memo:
        return value.toString();
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::AutoInc:
        // toInteger has already enforced a range within 32 bits for these types, so narrowing to
        // int loses nothing.
        return int(toInteger(field, value));
    case FieldType::LargeInt:
        return qlonglong(toInteger(field, value));
    case FieldType::Float: {
        bool ok = false;
        // Text is trimmed before parsing, and any other kind goes through QVariant's own
        // conversion. Either failure is reported with invalid.
        const double d = value.typeId() == QMetaType::QString ? value.toString().trimmed().toDouble(&ok)
                                                              : value.toDouble(&ok);
        if (!ok)
            invalid(field, value);
        return d;
    }
    case FieldType::Boolean:
        // Accepts "true" or "false" in any case. Any other value must be a whole number in the
        // 32-bit range, so "0" gives false, "2" gives true, and "yes" throws.
        if (value.typeId() == QMetaType::QString) {
            const QString text = value.toString().trimmed();
            if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
                return true;
            if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
                return false;
        }
        return toInteger(field, value) != 0;
    case FieldType::Date: {
        QDate date;
        // A QDateTime keeps only its date and drops its time of day.
        if (value.typeId() == QMetaType::QDate)
            date = value.toDate();
        else if (value.typeId() == QMetaType::QDateTime)
            date = value.toDateTime().date();
        else
            date = parseDate(value.toString().trimmed());
        if (!date.isValid())
            invalid(field, value);
        return date;
    }
    case FieldType::Time: {
        // Text must be in ISO form, such as HH:mm:ss with optional milliseconds. This form also
        // covers the stored HH:mm:ss.zzz text.
        const QTime time = value.typeId() == QMetaType::QTime
                               ? value.toTime()
                               : QTime::fromString(value.toString().trimmed(), Qt::ISODateWithMs);
        if (!time.isValid())
            invalid(field, value);
        return time;
    }
    case FieldType::DateTime: {
        QDateTime dt;
        if (value.typeId() == QMetaType::QDateTime)
            dt = value.toDateTime();
        else if (value.typeId() == QMetaType::QDate)
            dt = value.toDate().startOfDay();
        else
            dt = parseDateTime(value.toString().trimmed());
        if (!dt.isValid())
            invalid(field, value);
        return dt;
    }
    case FieldType::Blob:
    case FieldType::Graphic:
        return value.toByteArray();
    }
    // Reached only for a type outside the switch, where the value passes through unchanged.
    return value;
}

// Turns a buffer value into what is bound to SQLite. Dates and times become the storage texts, and
// a bool becomes 1 or 0 for the integer column. Other values pass through as they are.
QVariant toStorage(FieldType type, const QVariant &v)
{
    if (v.isNull())
        return {};
    switch (type) {
    case FieldType::Date: return v.toDate().toString(kDateStorage);
    case FieldType::Time: return v.toTime().toString(kTimeStorage);
    case FieldType::DateTime: return dateTimeStorage(v.toDateTime());
    case FieldType::Boolean: return v.toBool() ? 1 : 0;
    default: return v;
    }
}

StoredValue readColumn(FieldType type, const Statement &s, int column)
{
    // Numeric types check isNull first, because SQLite reads a NULL column as the number 0 and a
    // real zero would then be indistinguishable from a blank.
    switch (type) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::AutoInc:
    case FieldType::LargeInt:
    case FieldType::Boolean:
        return s.isNull(column) ? StoredValue{} : StoredValue{StoredValue::Kind::Integer, s.columnInt(column), 0, {}};
    case FieldType::Float:
        return s.isNull(column) ? StoredValue{} : StoredValue{StoredValue::Kind::Real, 0, s.columnDouble(column), {}};
    case FieldType::Blob:
    case FieldType::Graphic:
        return s.isNull(column) ? StoredValue{} : StoredValue{StoredValue::Kind::Bytes, 0, 0, s.columnBlobView(column)};
    default: {
        // Only a null has no text, so the text alone tells it (each call to the engine takes its lock).
        const QByteArrayView text = s.columnTextView(column);
        // An empty text has a non-null view, so it stays a value of zero bytes here and is not
        // mistaken for a blank.
        return text.isNull() ? StoredValue{} : StoredValue{StoredValue::Kind::Bytes, 0, 0, text};
    }
    }
}

QVariant fromStored(FieldType type, const StoredValue &v)
{
    // A Null kind becomes a blank for every type before any bytes are read.
    if (v.kind == StoredValue::Kind::Null)
        return {};
    switch (type) {
    case FieldType::String:
    case FieldType::Memo: return QString::fromUtf8(v.bytes);
    case FieldType::SmallInt:
    case FieldType::Integer:
    // These types hold 32-bit values, so the engine's integer is narrowed to int to match the
    // buffer form coerce produces.
    case FieldType::AutoInc: return int(v.integer);
    case FieldType::LargeInt: return qlonglong(v.integer);
    case FieldType::Float: return v.real;
    case FieldType::Boolean: return v.integer != 0;
    // Dates take the fast path in storedDate. Date-times go through the per-thread cache, and
    // times are parsed each time.
    case FieldType::Date: return storedDate(QString::fromUtf8(v.bytes));
    case FieldType::Time: return QTime::fromString(QString::fromUtf8(v.bytes), kTimeStorage);
    case FieldType::DateTime: return storedDateTime(QString::fromUtf8(v.bytes));
    case FieldType::Blob:
    case FieldType::Graphic: return v.bytes.toByteArray();
    }
    return {};
}

QVariant fromColumn(FieldType type, const Statement &s, int column)
{
    // The bytes readColumn borrows are converted before this returns, so they are used before the
    // statement can move on.
    return fromStored(type, readColumn(type, s, column));
}

QString displayText(FieldType type, const QVariant &v)
{
    if (v.isNull())
        return {};
    switch (type) {
    case FieldType::Date: return v.toDate().toString(QStringLiteral("yyyy/MM/dd"));
    case FieldType::Time: return v.toTime().toString(QStringLiteral("H:mm:ss"));
    case FieldType::DateTime: {
        const QDateTime dt = v.toDateTime();
        // Midnight values print as a date alone, so a date stored in a DateTime field looks the
        // same as one in a Date field.
        if (dt.time() == QTime(0, 0))
            return dt.date().toString(QStringLiteral("yyyy/MM/dd"));
        return dt.toString(QStringLiteral("yyyy/MM/dd H:mm:ss"));
    }
    case FieldType::Boolean: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Blob:
    // Each byte becomes one character, so binary data displays without failing on invalid UTF-8.
    case FieldType::Graphic: return QString::fromLatin1(v.toByteArray());
    default: return v.toString();
    }
}

} // namespace db
