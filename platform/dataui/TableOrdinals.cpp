/*
 * Translates between row numbers in the active index's order and cursor positions by asking SQL on
 * the table's file. The constructor builds the key column list and the WHERE fragments for rows
 * with the same key and rows that sort before a key. count() runs a count over them with a cached
 * statement. seek() fetches the key and rowid at an offset and moves the cursor there, and
 * ordinalOfCurrent() counts the rows ahead of the cursor's values. The SQL order key,rowid is
 * taken as the cursor's order, with rows of the same key in rowid order.
 */
#include "platform/dataui/TableOrdinals.h"

#include "platform/db/FieldValue.h"
#include "platform/db/Statement.h"

#include <QStringList>

namespace dataui {
namespace {

// A statement of the connection's cache, reset when its use ends.
class CachedStatement final {
public:
    CachedStatement(db::Database &database, const QString &sql, const QVariantList &binds)
        : statement_(database.cached(sql))
    {
        // Binds are numbered from 1, matching the ?1..?n placeholders in the SQL.
        for (int i = 0; i < binds.size(); ++i)
            statement_.bind(i + 1, binds[i]);
    }
    // Reset on scope exit, including early returns, so the cached statement can serve the next
    // query.
    ~CachedStatement() { statement_.reset(); }
    CachedStatement(const CachedStatement &) = delete;
    CachedStatement &operator=(const CachedStatement &) = delete;
    db::Statement &operator*() { return statement_; }

private:
    db::Statement &statement_;
};

} // namespace

std::unique_ptr<TableOrdinals> TableOrdinals::create(db::Table &table, db::Database &database, int recordCount,
                                                     std::vector<int> identity)
{
    const db::IndexDef *index = table.indexDefs().Find(table.IndexName());
    // Without an index naming fields there is no order for SQL to reproduce.
    if (!index || index->fields.isEmpty())
        return nullptr;
    std::vector<int> key;
    for (const QString &name : index->fields) {
        const std::optional<db::Field> field = table.FindField(name);
        if (!field)
            return nullptr;
        key.push_back(field->Index());
    }
    std::unique_ptr<TableOrdinals> ordinals(new TableOrdinals(table, database, std::move(key), std::move(identity)));
    // A cursor that counts fewer rows than its table stands in a range.
    if (ordinals->count({}, {}) != recordCount)
        return nullptr;
    return ordinals;
}

TableOrdinals::TableOrdinals(db::Table &table, db::Database &database, std::vector<int> key,
                             std::vector<int> identity)
    : table_(table), database_(database), key_(std::move(key)), identity_(std::move(identity)),
      from_(QStringLiteral(" FROM ") + db::quoteIdentifier(db::canonicalTableName(table.TableName())))
{
    QStringList columns;
    QStringList same;
    QString before = QStringLiteral("0");
    // Built from the last key field outward, so a tie on one column falls through to the next; for
    // keys a,b this gives (a<?1 OR (a IS NULL AND ?1 IS NOT NULL) OR (a IS ?1 AND (b<?2 OR … OR (b
    // IS ?2 AND 0)))), whose innermost 0 keeps an equal key from counting as before.
    for (size_t j = key_.size(); j-- > 0;) {
        const QString column = db::quoteIdentifier(table.fieldDef(key_[j]).name);
        const QString value = QStringLiteral("?%1").arg(j + 1);
        columns.prepend(column);
        same.prepend(column + QStringLiteral(" IS ") + value);
        // A null column sorts before any non-null value, and IS treats two nulls as equal.
        before = QStringLiteral("(%1<%2 OR (%1 IS NULL AND %2 IS NOT NULL) OR (%1 IS %2 AND %3))")
                     .arg(column, value, before);
    }
    keyColumns_ = columns.join(QLatin1Char(','));
    sameKey_ = same.join(QStringLiteral(" AND "));
    beforeKey_ = before;
}

int TableOrdinals::count(const QString &where, const QVariantList &binds)
{
    // An empty where counts the whole table, as create does to compare with the cursor's count.
    QString sql = QStringLiteral("SELECT count(*)") + from_;
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    CachedStatement statement(database_, sql, binds);
    (*statement).step();
    return int((*statement).columnInt(0));
}

QVariantList TableOrdinals::storedValues(const std::vector<int> &fields)
{
    QVariantList values;
    for (int f : fields)
        values << db::toStorage(table_.fieldDef(f).type, table_.Fields(f).Value());
    return values;
}

bool TableOrdinals::seek(int row)
{
    QVariantList key;
    qint64 rowid = 0;
    {
        CachedStatement statement(
            database_, QStringLiteral("SELECT %1,rowid%2 ORDER BY %1,rowid LIMIT 1 OFFSET ?1").arg(keyColumns_, from_),
            {row});
        // No row at that offset: the table holds no more than row rows.
        if (!(*statement).step())
            return false;
        for (size_t j = 0; j < key_.size(); ++j)
            key << db::fromColumn(table_.fieldDef(key_[j]).type, *statement, int(j));
        rowid = (*statement).columnInt(int(key_.size()));
    }
    // The seek statement was reset at the end of the block above, before count() uses the
    // connection's cache again.
    QVariantList binds;
    for (size_t j = 0; j < key_.size(); ++j)
        binds << db::toStorage(table_.fieldDef(key_[j]).type, key[qsizetype(j)]);
    // The cursor finds the first row of the key; rows of the same key follow in rowid order.
    const int earlier = count(sameKey_ + QStringLiteral(" AND rowid<?%1").arg(key_.size() + 1), binds << rowid);
    // FindKey lands on the first row of the key, and moving by the count of same-key rows with a
    // smaller rowid reaches the wanted one; e.g. the third row of its key has earlier = 2.
    if (!table_.FindKey(key))
        return false;
    return table_.MoveBy(earlier) == earlier;
}

int TableOrdinals::ordinalOfCurrent()
{
    // The key as stored, bound as ?1..?m for sameKey_ and beforeKey_.
    const QVariantList key = storedValues(key_);
    QStringList sameValues;
    for (size_t i = 0; i < identity_.size(); ++i)
        sameValues << db::quoteIdentifier(table_.fieldDef(identity_[i]).name)
                          + QStringLiteral(" IS ?%1").arg(key_.size() + i + 1);
    // Among rows of the same key, the first whose values are the cursor's; none (the row
    // changed since the cursor read it) counts as the first.
    if (sameValues.isEmpty())
        sameValues << QStringLiteral("1");
    // Counts the same-key rows whose rowid is below the first row that matches the identity
    // values; with no identity fields every same-key row matches, so the count is 0.
    const QString earlierTwins = QStringLiteral("%1 AND rowid<(SELECT min(rowid)%2 WHERE %1 AND %3)")
                                     .arg(sameKey_, from_, sameValues.join(QStringLiteral(" AND ")));
    // E.g. 10 rows with a smaller key and 2 earlier twins put the cursor on row 12, counting from
    // 0.
    return count(beforeKey_, key) + count(earlierTwins, key + storedValues(identity_));
}

} // namespace dataui
