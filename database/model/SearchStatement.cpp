/*
 * Builds the SQL text and bound parameters of one keyword search from SearchConditions and the
 * table's actual field list. The constructor resolves each slot's field with fieldOf. For each
 * usable slot it adds a LIKE comparison bound to :targetN, holding the escaped pattern from
 * containsPattern. It then joins the select list, the WHERE clause and ORDER BY. applyTo hands the
 * finished text and parameters to a db::Query.
 */
#include "database/model/SearchStatement.h"

#include "platform/db/Database.h"
#include "platform/db/Query.h"

namespace database {
namespace {

// The table's own spelling of a field, or nothing when the table lacks it; the engine compares
// names without ASCII case.
QString fieldOf(const SearchTarget &target, const QString &name)
{
    if (name.isEmpty())
        return {};
    for (const QString &field : target.fields)
        if (field.compare(name, Qt::CaseInsensitive) == 0)
            return field;
    return {};
}

QString selectList(const SearchTarget &target)
{
    QStringList columns;
    // The four fixed columns always come first, so result columns 0..3 are these and 4..7 the
    // result fields.
    for (const QString &fixed : {kSerialField, kSizeField, kUpdatedField, kPictureTypeField})
        columns << db::quoteIdentifier(fixed);
    for (const QString &name : target.resultFields) {
        const QString field = fieldOf(target, name);
        // A result field the table lacks becomes a NULL column, so every statement selects eight
        // columns.
        columns << (field.isEmpty() ? QStringLiteral("NULL") : db::quoteIdentifier(field));
    }
    return columns.join(QLatin1Char(','));
}

QString orderBy(const SearchConditions &conditions, const SearchTarget &target)
{
    const QString direction = conditions.ascending ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
    const QString serial = db::quoteIdentifier(kSerialField) + direction;
    const QString field = fieldOf(target, conditions.orderField);
    // Ordering by serial, or by a field the table lacks, gives the serial key alone. Any other
    // field is followed by serial as a tiebreak in the same direction, such as a title field DESC
    // and then serial DESC.
    if (field.isEmpty() || field.compare(kSerialField, Qt::CaseInsensitive) == 0)
        return serial;
    return db::quoteIdentifier(field) + direction + QLatin1Char(',') + serial;
}

} // namespace

SearchStatement::SearchStatement(const SearchConditions &conditions, const SearchTarget &target)
{
    const QString table = db::quoteIdentifier(db::canonicalTableName(target.table));
    QStringList comparisons;
    for (int n = 0; n < SearchConditions::kSlots; ++n) {
        const KeywordCondition &slot = conditions.keywords[size_t(n)];
        const QString field = fieldOf(target, slot.field);
        // A slot whose field is missing from the table is skipped like an unused one. The
        // parameter keeps the slot's index, so slot 2 used alone binds :target2.
        if (!slot.used() || field.isEmpty())
            continue;
        const QString parameter = QStringLiteral("target%1").arg(n);
        comparisons << QStringLiteral("(%1.%2 LIKE :%3 ESCAPE '%4')")
                           .arg(table, db::quoteIdentifier(field), parameter, QChar(kEscape));
        parameters_.append({parameter, containsPattern(slot.keyword)});
    }

    sql_ = QStringLiteral("SELECT ") + selectList(target) + QStringLiteral(" FROM ") + table;
    // With no usable slot there is no WHERE clause, and every row is returned.
    if (!comparisons.isEmpty())
        sql_ += QStringLiteral(" WHERE ")
                + comparisons.join(conditions.junction == Junction::And ? QStringLiteral(" AND ")
                                                                        : QStringLiteral(" OR "));
    sql_ += QStringLiteral(" ORDER BY ") + orderBy(conditions, target);
}

void SearchStatement::applyTo(db::Query &query) const
{
    query.setSQL(sql_);
    // The old parameters are cleared, so none from an earlier statement stays bound.
    query.clearParams();
    for (const auto &[name, text] : parameters_)
        query.setParam(name, text);
}

QString SearchStatement::containsPattern(const QString &keyword)
{
    QString pattern;
    pattern.reserve(keyword.size() + 2);
    pattern += QLatin1Char('%');
    for (const QChar c : keyword) {
        // For example, "50%_off" becomes %50\%\_off%, which matches those literal characters
        // anywhere in the field.
        if (c == u'%' || c == u'_' || c == kEscape)
            pattern += QChar(kEscape);
        pattern += c;
    }
    pattern += QLatin1Char('%');
    return pattern;
}

} // namespace database
