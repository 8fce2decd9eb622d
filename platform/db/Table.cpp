/*
 * Keeps a cursor over one SQLite table, ordered by the chosen index, for a Session. Open loads the
 * table definition, builds the row SQL once per table shape, picks the index order and registers
 * endReadAhead with the database as a reader callback; Close removes it. Navigation turns "rows
 * after or before this one" into disjoint conditions from beyond, then fetches one row or a
 * growing read-ahead batch whose fields and large blobs enter row_ only when read. Edit and Insert
 * gather values in edit_ until Post writes them or Cancel drops them. A range from SetRange
 * narrows every query, and row numbers are counted on demand and cached against the data version.
 */
#include "platform/db/Table.h"

#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/FieldValue.h"
#include "platform/db/Session.h"

#include <sqlite3.h>

namespace db {
namespace {

// A walk reads ahead twice as many rows each time it goes on without a write between, up to
// these bounds; the row whose texts and blobs pass the bytes' bound ends a reading.
constexpr int kMostRowsAhead = 512;
// 1 MiB.
constexpr qsizetype kMostBytesAhead = qsizetype(1) << 20;

// A blob from this size on is written into its row rather than bound (Table::Post), and read
// from it only when its field is read.
constexpr qsizetype kLargeBlobBytes = 1 << 20;

// A row's large blob not read yet.
struct LeftInRow {};

// A LeftInRow marker is told apart from real values by its meta type alone, never by its content.
bool isLeftInRow(const QVariant &value) { return value.metaType() == QMetaType::fromType<LeftInRow>(); }

// Only these field types get a length test in the SELECT and a flag column in the read-ahead
// layout.
bool mayBeLarge(FieldType type) { return type == FieldType::Blob || type == FieldType::Graphic; }

// Values go to consecutive positions from first. For example, three values with first 1 bind to
// positions 1, 2 and 3, matching the order of the placeholders in the SQL.
void bindAll(Statement &statement, const QVariantList &values, int first = 1)
{
    for (int i = 0; i < values.size(); ++i)
        statement.bind(first + i, values[i]);
}

} // namespace

Table::Table(Session &session, const QString &tableName, const QString &databaseName)
    : session_(session), tableName_(tableName), databaseName_(databaseName) {}

Table::~Table() { Close(); }

Database &Table::database()
{
    // The Database is resolved on first use and cached. setDatabaseName clears the cache so the
    // new alias is looked up.
    if (!database_)
        database_ = &session_.database(databaseName_);
    return *database_;
}

void Table::requireClosed(const char *what) const
{
    // Rename, move, create and delete are refused while the cursor is open.
    if (Active())
        throw DatabaseError(QStringLiteral("Cannot %1 an open table: %2")
                                .arg(QLatin1String(what), tableName_));
}

void Table::setTableName(const QString &name)
{
    requireClosed("rename");
    tableName_ = name;
}

void Table::setDatabaseName(const QString &alias)
{
    requireClosed("move");
    databaseName_ = alias;
    database_ = nullptr;
}

TableDef Table::accessibleDef()
{
    Database &db = database();
    std::optional<TableDef> def = db.tableDef(tableName_);
    if (!def)
        throw DatabaseError(QStringLiteral("Table does not exist: %1 (database file %2)")
                                .arg(canonicalTableName(tableName_), db.path()));
    // A table with a non-empty stored digest opens only if the session unlocks that digest.
    const QString digest = db.tablePasswordDigest(tableName_);
    if (!digest.isEmpty() && !session_.unlocks(digest))
        throw DatabaseError(QStringLiteral("Invalid password for table %1").arg(def->name));
    return std::move(*def);
}

void Table::Open()
{
    if (Active())
        return;
    Database &db = database();
    def_ = accessibleDef();
    // The read-ahead layout mirrors the SELECT: rowid in column 0, then field i in column i+1. The
    // large-blob flags are appended only after buildRowStatements has filled largeColumn_.
    defs_.assign(def_.fields.begin(), def_.fields.end());
    aheadDefs_.assign(1, FieldDef{QStringLiteral("rowid"), FieldType::LargeInt, 0, false});
    aheadDefs_.insert(aheadDefs_.end(), defs_.begin(), defs_.end());
    fieldDefs_ = def_.fields;
    indexDefs_ = def_.indexes;
    buildRowStatements();
    for (const int column : largeColumn_)
        if (column >= 0)
            aheadDefs_.push_back(FieldDef{QStringLiteral("large"), FieldType::Boolean, 0, false});
    row_.assign(defs_.size(), QVariant());
    state_ = DatasetState::Browse;
    try {
        // If the index is unknown, the state goes back to Inactive before the reader is
        // registered, so nothing is left to undo.
        chooseIndex(indexName_);
    } catch (...) {
        state_ = DatasetState::Inactive;
        throw;
    }
    readerId_ = db.addReader([this] { endReadAhead(); });
    try {
        // From here on Close can undo everything, including removing the reader just registered.
        First();
    } catch (...) {
        // A table whose rows cannot be read is not open.
        Close();
        throw;
    }
}

void Table::buildRowStatements()
{
    // A cursor opened again on the same table keeps its texts.
    QStringList names{def_.name};
    for (const FieldDef &f : def_.fields)
        names << f.name << QString::number(int(f.type));
    // The signature holds the table name and each field's name and type, so any change to these
    // rebuilds the SQL.
    if (names == builtFor_)
        return;
    QStringList columns;
    QStringList assignments;
    QStringList marks;
    QStringList selected{QStringLiteral("rowid")};
    QStringList largeTests;
    // The value -1 marks a field whose blob can never be left in the row.
    largeColumn_.assign(defs_.size(), -1);
    for (size_t i = 0; i < defs_.size(); ++i) {
        const FieldDef &f = defs_[i];
        columns << quoteIdentifier(f.name);
        assignments << columns.back() + QStringLiteral("=?");
        marks << QStringLiteral("?");
        if (!mayBeLarge(f.type)) {
            selected << columns.back();
            continue;
        }
        // The engine tells a blob's length without reading its bytes.
        const QString large = QStringLiteral("length(%1)>=%2").arg(columns.back()).arg(kLargeBlobBytes);
        // A large blob comes back as NULL, so no query ever carries its bytes. The flag column
        // tells this NULL apart from a stored NULL.
        selected << QStringLiteral("CASE WHEN %1 THEN NULL ELSE %2 END").arg(large, columns.back());
        // For fields A (Int) and B (Blob), the SELECT is rowid, A, CASE..B, length(B)>=..., so B's
        // flag sits at 2+1+0 = column 3.
        largeColumn_[i] = int(defs_.size() + 1 + largeTests.size());
        largeTests << large;
    }
    const QString table = quoteIdentifier(def_.name);
    insertSql_ = QStringLiteral("INSERT INTO %1(%2) VALUES(%3)").arg(table, columns.join(','), marks.join(','));
    // The fields bind at 1..n and the rowid at n+1, which is how Post binds them.
    updateSql_ = QStringLiteral("UPDATE %1 SET %2 WHERE rowid=?").arg(table, assignments.join(','));
    selectFrom_ = QStringLiteral("SELECT ") + (selected + largeTests).join(QLatin1Char(',')) + QStringLiteral(" FROM ") + table;
    builtFor_ = std::move(names);
    // Column names may have changed, so the order texts must be rebuilt even for the same key.
    orderedBy_.reset();
}

void Table::Close()
{
    if (!Active())
        return;
    // Ending the read-ahead first copies the current row out of the batch before the reader is
    // removed and the position cleared.
    endReadAhead();
    database_->removeReader(readerId_);
    readerId_ = 0;
    state_ = DatasetState::Inactive;
    modified_ = false;
    range_.reset();
    rangeCondition_ = {};
    emptyPosition();
}

void Table::setIndexName(const QString &name)
{
    if (!Active()) {
        indexName_ = name;
        return;
    }
    // A pending edit is posted if modified, otherwise dropped, before the order changes under it.
    endBrowseChange();
    endReadAhead();
    chooseIndex(name);
    // The cursor keeps its row: its position in the new order follows from its values.
    changed();
}

void Table::chooseIndex(const QString &name)
{
    std::vector<int> key;
    // An empty name leaves key_ empty, so rows follow rowid order alone.
    if (const IndexDef *index = def_.indexes.Find(name)) {
        for (const QString &field : index->fields)
            key.push_back(def_.fields.IndexOf(field));
    } else if (!name.isEmpty()) {
        // This throws before key_ and indexName_ change, so the old order stays in force.
        throw DatabaseError(QStringLiteral("Index does not exist: %1 (table %2)").arg(name, def_.name));
    }
    key_ = std::move(key);
    indexName_ = name;
    range_.reset();
    rangeCondition_ = {};
    rebuildStatements();
}

void Table::rebuildStatements()
{
    endReadAhead();
    // A change of order or range changes row numbers, so the cached number is always dropped, even
    // when the order text is kept.
    knownRow_ = {};
    if (orderedBy_ == key_)
        return;
    QStringList ascending;
    QStringList descending;
    for (int k : key_) {
        const QString column = quoteIdentifier(defs_[size_t(k)].name);
        ascending << column;
        descending << column + QStringLiteral(" DESC");
    }
    // Ending on rowid makes the order total, and beyond relies on this for its rowid test at the
    // full key. A key on Name gives "Name,rowid" and "Name DESC,rowid DESC".
    ascending << QStringLiteral("rowid");
    descending << QStringLiteral("rowid DESC");
    orderAscending_ = ascending.join(QLatin1Char(','));
    orderDescending_ = descending.join(QLatin1Char(','));
    orderedBy_ = key_;
}

// The rows read ahead may be stale once anything is written; the current row stays as read.
void Table::endReadAhead()
{
    if (aheadRow_ < 0)
        return;
    // Fields of the current batch row not yet taken are copied into row_, so the current row
    // survives when ahead_ is refilled.
    for (size_t i = 0; i < defs_.size(); ++i)
        if (!loaded_[i])
            takeAhead(i);
    aheadRow_ = -1;
}

void Table::endBrowseChange()
{
    if (state_ == DatasetState::Edit || state_ == DatasetState::Insert) {
        // Post may throw, which leaves the cursor where it was, still editing.
        if (modified_)
            Post();
        else
            Cancel();
    }
}

void Table::emptyPosition()
{
    hasRow_ = false;
    rowid_ = 0;
    std::fill(row_.begin(), row_.end(), QVariant());
    // With no row, the cursor is at both ends at once.
    eof_ = bof_ = true;
    changed();
}

QString Table::selectSql(const QString &where, bool descending, bool single) const
{
    const QString &order = descending ? orderDescending_ : orderAscending_;
    QString sql;
    sql.reserve(selectFrom_.size() + where.size() + order.size() + 30);
    sql += selectFrom_;
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    sql += QStringLiteral(" ORDER BY ") + order;
    // LIMIT 1 lets fetchFirst stop at the first row the order gives; descending reverses the whole
    // order, rowid included.
    if (single)
        sql += QStringLiteral(" LIMIT 1");
    return sql;
}

bool Table::readRow(Statement &statement)
{
    aheadRow_ = -1;
    rowid_ = statement.columnInt(0);
    for (size_t i = 0; i < defs_.size(); ++i) {
        const int large = largeColumn_[i];
        // Field i is read from column i+1 after the rowid. A set large flag stores the marker, and
        // the blob is read later by rowid.
        row_[i] = large >= 0 && statement.columnInt(large) ? QVariant::fromValue(LeftInRow{})
                                                            : fromColumn(defs_[i].type, statement, int(i) + 1);
    }
    hasRow_ = true;
    changed();
    // Always true, so fetchFirst can chain it onto a successful step.
    return true;
}

bool Table::readAhead(const std::vector<Condition> &conditions, int rows)
{
    aheadRow_ = -1;
    aheadRows_ = rows;
    ahead_.clear(int(aheadDefs_.size()));
    // The test comes before each step, so no row beyond the bound is stepped to and then dropped.
    const auto full = [&] { return ahead_.size() >= rows || ahead_.bytes() >= kMostBytesAhead; };
    // Each condition is a disjoint slice in index order, nearest first, so appending their rows
    // keeps the batch in order.
    for (const Condition &condition : conditions) {
        const Condition c = withRange(condition);
        // StatementUse resets the statement after each slice, so no snapshot stays open between
        // calls.
        StatementUse use(database().cached(selectSql(c.sql, false, false)));
        bindAll(*use, c.binds);
        while (!full() && use->step())
            ahead_.append(aheadDefs_, *use);
        if (full())
            break;
    }
    return !ahead_.empty();
}

bool Table::readOn()
{
    // A walk that used up its rows ahead reads on with more; one that a write or a seek broke
    // starts again with one row, as a single step reads no more.
    const int rows = aheadRow_ >= 0 ? std::min(2 * aheadRows_, kMostRowsAhead) : 1;
    // This must follow the size choice, because it sets aheadRow_ to -1. It also fills row_ so
    // currentKey reads the row being left.
    endReadAhead();
    const std::vector<Condition> after = beyond(currentKey(), rowid_, Direction::Forward);
    if (!readAhead(after, rows))
        return false;
    standAhead(0);
    return true;
}

void Table::standAhead(qsizetype row)
{
    aheadRow_ = row;
    rowid_ = ahead_.integer(row, 0);
    // All fields are marked as not taken, so row_ holds the previous row's values until
    // storedValue takes each one.
    loaded_.assign(defs_.size(), 0);
    hasRow_ = true;
    changed();
}

void Table::takeAhead(size_t field)
{
    const int large = largeColumn_[field];
    // Same rule as readRow, applied to the batch row.
    row_[field] = large >= 0 && ahead_.integer(aheadRow_, large) ? QVariant::fromValue(LeftInRow{})
                                                                  : ahead_.value(aheadRow_, int(field) + 1, defs_[field].type);
    loaded_[field] = 1;
}

const QVariant &Table::storedValue(int index)
{
    const size_t field = size_t(index);
    if (aheadRow_ >= 0 && !loaded_[field])
        takeAhead(field);
    if (isLeftInRow(row_[field])) {
        // The row as stored now: a row gone since holds nothing.
        std::optional<QByteArray> bytes = database().readBlob(def_.name, defs_[field].name, rowid_);
        row_[field] = bytes ? QVariant(std::move(*bytes)) : QVariant();
    }
    return row_[field];
}

QVariant Table::fieldValue(int index)
{
    if (state_ == DatasetState::Browse)
        storedValue(index);
    // Only in Browse are the stored field and any large blob filled in before the base class
    // answers.
    return Dataset::fieldValue(index);
}

Table::Condition Table::withRange(const Condition &condition) const
{
    return range_ ? both(rangeCondition_, condition) : condition;
}

bool Table::fetchFirst(const Condition &condition, bool descending)
{
    StatementUse use(database().cached(selectSql(condition.sql, descending, true)));
    bindAll(*use, condition.binds);
    // Finding nothing leaves row_ and rowid_ as they were.
    return use->step() && readRow(*use);
}

QVariant Table::keyStorage(int keyPosition, const QVariant &bufferValue) const
{
    return toStorage(defs_[size_t(key_[size_t(keyPosition)])].type, bufferValue);
}

QVariantList Table::currentKey()
{
    QVariantList key;
    for (int k : key_)
        key << storedValue(k);
    return key;
}

QVariantList Table::coerceKey(const QVariantList &values) const
{
    if (key_.empty())
        throw DatabaseError(QStringLiteral("No index is active on table %1").arg(def_.name));
    // Fewer values than key fields are allowed and act as a key prefix.
    if (values.size() > qsizetype(key_.size()))
        throw DatabaseError(QStringLiteral("Too many key values for table %1").arg(def_.name));
    QVariantList coerced;
    for (qsizetype i = 0; i < values.size(); ++i)
        coerced << coerce(defs_[size_t(key_[size_t(i)])], values[i]);
    return coerced;
}

// The rows in index order after (Forward) or before (Backward) a position,
// the key prefix `key` and with a rowid the row itself, as disjoint conditions
// from the nearest rows on. Blank key values sort first, so each condition is
// one seek or count that an index serves.
std::vector<Table::Condition> Table::beyond(const QVariantList &key, std::optional<qint64> rowid,
                                            Direction direction) const
{
    // Worked case: key (a,b)=(5,7), rowid 42. Forward gives a=5 AND b=7 AND rowid>42, then a=5 AND
    // b>7, then a>5. Backward gives a=5 AND b=7 AND rowid<42, then a=5 AND b<7, then a=5 AND b IS
    // NULL, then a<5, then a IS NULL. Without a rowid the first condition includes equal keys.
    const bool backward = direction == Direction::Backward;
    std::vector<Condition> candidates;
    for (qsizetype level = key.size(); level >= 0; --level) {
        const Condition prefix = keyPrefix(key, level);
        if (level == key.size()) {
            if (rowid)
                candidates.push_back(both(prefix, {backward ? QStringLiteral("rowid<?") : QStringLiteral("rowid>?"), {*rowid}}));
            else
                candidates.push_back(prefix);
        } else {
            const QString column = keyColumn(level);
            const QVariant &value = key[level];
            // Forward from a NULL, every non-NULL value follows. Forward from a value, col>?
            // already leaves out the NULLs that sort before it.
            if (!backward && value.isNull())
                candidates.push_back(both(prefix, {column + QStringLiteral(" IS NOT NULL"), {}}));
            else if (!backward)
                candidates.push_back(both(prefix, {column + QStringLiteral(">?"), {keyStorage(int(level), value)}}));
            else if (!value.isNull()) {
                candidates.push_back(both(prefix, {column + QStringLiteral("<?"), {keyStorage(int(level), value)}}));
                candidates.push_back(both(prefix, {column + QStringLiteral(" IS NULL"), {}}));
            }
        }
    }
    return candidates;
}

bool Table::seekFrom(const QVariantList &key, std::optional<qint64> rowid, Direction direction)
{
    // The candidates come nearest first, so the first one that yields a row gives the adjacent
    // row.
    for (const Condition &c : beyond(key, rowid, direction))
        if (fetchFirst(withRange(c), direction == Direction::Backward))
            return true;
    return false;
}

QString Table::keyColumn(qsizetype position) const
{
    return quoteIdentifier(defs_[size_t(key_[size_t(position)])].name);
}

Table::Condition Table::keyPrefix(const QVariantList &key, qsizetype count) const
{
    Condition c;
    QStringList parts;
    for (qsizetype j = 0; j < count; ++j) {
        // SQL "=?" never matches NULL, so a blank key value needs IS NULL and takes no bind.
        if (key[j].isNull()) {
            parts << keyColumn(j) + QStringLiteral(" IS NULL");
        } else {
            parts << keyColumn(j) + QStringLiteral("=?");
            c.binds << keyStorage(int(j), key[j]);
        }
    }
    // A count of 0 gives empty SQL, which both and selectSql treat as no restriction.
    c.sql = parts.join(QStringLiteral(" AND "));
    return c;
}

// "(k1,k2) op (?,?)" over the first count fields of the key.
QString Table::rowValueTest(qsizetype count, const char *op) const
{
    QStringList columns;
    QStringList marks;
    for (qsizetype j = 0; j < count; ++j) {
        columns << keyColumn(j);
        marks << QStringLiteral("?");
    }
    return QLatin1Char('(') + columns.join(',') + QLatin1Char(')') + QLatin1String(op) + QLatin1Char('(')
           + marks.join(',') + QLatin1Char(')');
}

Table::Condition Table::both(const Condition &a, const Condition &b)
{
    // An empty side is dropped; otherwise the binds join in the order their placeholders appear.
    if (a.sql.isEmpty())
        return b;
    if (b.sql.isEmpty())
        return a;
    return Condition{QLatin1Char('(') + a.sql + QStringLiteral(") AND (") + b.sql + QLatin1Char(')'),
                     a.binds + b.binds};
}

bool Table::seekAfterCurrent(Direction direction)
{
    return seekFrom(currentKey(), rowid_, direction);
}

void Table::First()
{
    requireActive();
    endBrowseChange();
    endReadAhead();
    // readAhead applies the range itself. A single row starts the walk, and Next then doubles the
    // batch.
    if (readAhead({Condition{}}, 1)) {
        standAhead(0);
        bof_ = true;
        eof_ = false;
        keepRowNumber(0);
    } else {
        emptyPosition();
    }
}

void Table::Last()
{
    requireActive();
    endBrowseChange();
    endReadAhead();
    if (fetchFirst(withRange({}), true)) {
        eof_ = true;
        bof_ = false;
        // The last row's number is unknown (-1), but the last flag lets RowNumber get it from
        // RecordCount.
        knownRow_ = {rowid_, database().dataVersion(), -1, true};
    } else {
        emptyPosition();
    }
}

void Table::Next()
{
    requireActive();
    endBrowseChange();
    if (!hasRow_) {
        eof_ = true;
        return;
    }
    // The number is captured before moving, because the move changes rowid_ and so invalidates the
    // cached number.
    const int from = knownRowNumber();
    const bool readAlready = aheadRow_ >= 0 && aheadRow_ + 1 < ahead_.size();
    if (readAlready)
        standAhead(aheadRow_ + 1);
    if (readAlready || readOn()) {
        bof_ = eof_ = false;
        keepRowNumber(from < 0 ? -1 : from + 1);
    } else {
        eof_ = true;
    }
}

void Table::Prior()
{
    requireActive();
    endBrowseChange();
    // Prior never reads ahead; each step is one backward seek.
    endReadAhead();
    const int from = knownRowNumber();
    if (hasRow_ && seekAfterCurrent(Direction::Backward)) {
        bof_ = eof_ = false;
        keepRowNumber(from < 0 ? -1 : from - 1);
    } else {
        bof_ = true;
    }
}

int Table::count(const Condition &condition)
{
    QString sql = QStringLiteral("SELECT count(*) FROM ") + quoteIdentifier(def_.name);
    if (!condition.sql.isEmpty())
        sql += QStringLiteral(" WHERE ") + condition.sql;
    StatementUse use(database().cached(sql));
    bindAll(*use, condition.binds);
    // count(*) always yields exactly one row.
    use->step();
    return int(use->columnInt(0));
}

int Table::RecordCount()
{
    requireActive();
    return count(withRange({}));
}

int Table::RowNumber()
{
    requireActive();
    if (!hasRow_)
        return -1;
    if (const int known = knownRowNumber(); known >= 0)
        return known;
    if (const KnownRow *known = knownRow(); known && known->last) {
        // Counting the rows of the order costs far less than counting those before a row (without
        // a range, the engine counts them from its pages alone).
        const int number = RecordCount() - 1;
        keepRowNumber(number);
        return number;
    }
    int before = 0;
    // The backward conditions are disjoint and together cover every row before the current one, so
    // their counts add up to its 0-based number.
    for (const Condition &c : beyond(currentKey(), rowid_, Direction::Backward))
        before += count(withRange(c));
    keepRowNumber(before);
    return before;
}

const Table::KnownRow *Table::knownRow()
{
    // A number is trusted only for the same row while browsing, with the data unchanged since it
    // was counted.
    const bool valid = state_ == DatasetState::Browse && hasRow_ && knownRow_.rowid == rowid_
                       && knownRow_.version == database().dataVersion();
    return valid ? &knownRow_ : nullptr;
}

int Table::knownRowNumber()
{
    const KnownRow *known = knownRow();
    return known ? known->number : -1;
}

void Table::keepRowNumber(int number) { knownRow_ = {rowid_, database().dataVersion(), number}; }

bool Table::MoveToRow(int row)
{
    requireActive();
    endBrowseChange();
    if (row < 0)
        return false;
    // The index alone tells the row's rowid; only the row itself is read.
    const Condition c = withRange({});
    QString sql = QStringLiteral("SELECT rowid FROM ") + quoteIdentifier(def_.name);
    if (!c.sql.isEmpty())
        sql += QStringLiteral(" WHERE ") + c.sql;
    // The offset is 0-based in the range's order. For example, row 2 skips two rows.
    sql += QStringLiteral(" ORDER BY ") + orderAscending_ + QStringLiteral(" LIMIT 1 OFFSET ?");
    qint64 rowid = 0;
    {
        StatementUse use(database().cached(sql));
        bindAll(*use, c.binds);
        // The offset goes after the range's binds, at position binds+1.
        use->bindInt(int(c.binds.size()) + 1, row);
        if (!use->step())
            return false;
        rowid = use->columnInt(0);
    }
    // The current row is completed before fetchFirst, so that if the row is gone, row_ still holds
    // every field of the row the cursor stays on.
    endReadAhead();
    if (!fetchFirst(Condition{QStringLiteral("rowid=?"), {rowid}}, false))
        return false;
    bof_ = eof_ = false;
    return true;
}

void Table::startEdit(DatasetState state)
{
    state_ = state;
    modified_ = false;
    changed();
}

void Table::Edit()
{
    requireActive();
    // A second Edit or an Edit during Insert changes nothing.
    if (state_ == DatasetState::Edit || state_ == DatasetState::Insert)
        return;
    if (!hasRow_) {
        Insert();
        return;
    }
    // Edit the row as it is now stored, not as this cursor last read it.
    endReadAhead();
    StatementUse use(database().cached(selectFrom_ + QStringLiteral(" WHERE rowid=?")));
    use->bindInt(1, rowid_);
    if (!use->step())
        throw DatabaseError(QStringLiteral("Record deleted by another cursor (table %1)").arg(def_.name));
    readRow(*use);
    for (size_t i = 0; i < defs_.size(); ++i)
        storedValue(int(i));
    edit_ = row_;
    startEdit(DatasetState::Edit);
}

void Table::Insert()
{
    requireActive();
    endBrowseChange();
    endReadAhead();
    // The row and whether there was one are saved so Cancel can go back to them.
    saved_ = row_;
    savedHasRow_ = hasRow_;
    edit_.assign(defs_.size(), QVariant());
    eof_ = bof_ = false;
    startEdit(DatasetState::Insert);
}

void Table::Append() { Insert(); }

void Table::setFieldValue(int index, const QVariant &value)
{
    if (state_ != DatasetState::Edit && state_ != DatasetState::Insert)
        throw DatabaseError(QStringLiteral("Dataset not in edit or insert mode: %1").arg(def_.name));
    const FieldDef &field = defs_[size_t(index)];
    // AutoInc fields are refused even on insert; Post fills them.
    if (field.type == FieldType::AutoInc)
        throw DatabaseError(QStringLiteral("Field '%1' cannot be modified").arg(field.name));
    edit_[size_t(index)] = coerce(field, value);
    modified_ = true;
    changed();
}

void Table::Post()
{
    requireActive();
    if (state_ != DatasetState::Edit && state_ != DatasetState::Insert)
        return;
    Database &db = database();
    const bool inserting = state_ == DatasetState::Insert;
    for (size_t i = 0; i < defs_.size(); ++i) {
        const FieldDef &f = defs_[i];
        if (inserting && f.type == FieldType::AutoInc && edit_[i].isNull()) {
            // On insert, a blank AutoInc takes the column's maximum plus one. With a maximum of 41
            // this gives 42, and an empty table gives 1.
            StatementUse next(db.cached(QStringLiteral("SELECT coalesce(max(%1),0)+1 FROM %2")
                                            .arg(quoteIdentifier(f.name), quoteIdentifier(def_.name))));
            next->step();
            edit_[i] = int(next->columnInt(0));
        }
        // The required check runs after AutoInc filling, so a required AutoInc field passes.
        if (f.required && edit_[i].isNull())
            throw DatabaseError(QStringLiteral("Field '%1' must have a value").arg(f.name));
    }
    db.beforeWrite();
    {
        StatementUse use(db.cached(inserting ? insertSql_ : updateSql_));
        // A large blob gets its room in the row and is then written into it: bound, it would be
        // copied twice more, into the statement and into the row's record.
        std::vector<std::pair<size_t, QByteArray>> largeBlobs;
        for (size_t i = 0; i < defs_.size(); ++i) {
            const QVariant stored = toStorage(defs_[i].type, edit_[i]);
            if (stored.typeId() == QMetaType::QByteArray && stored.toByteArray().size() >= kLargeBlobBytes) {
                // A 2 MiB blob binds zeroblob(2097152) here, and its bytes are written once the
                // row exists.
                use->bindZeroBlob(int(i) + 1, stored.toByteArray().size());
                largeBlobs.emplace_back(i, stored.toByteArray());
            } else {
                use->bind(int(i) + 1, stored);
            }
        }
        if (!inserting)
            use->bindInt(int(defs_.size()) + 1, rowid_);
        if (largeBlobs.empty()) {
            use->step();
            db.afterWrite();
        } else {
            // The row and its large blobs are written together or not at all.
            db.transaction([&] {
                use->step();
                // An update that matched no row writes no blobs; the check after the transaction
                // then raises the error.
                if (!inserting && sqlite3_changes(db.handle()) == 0)
                    return;
                // On insert, the new row's rowid comes from the connection right after the step.
                const qint64 rowid = inserting ? sqlite3_last_insert_rowid(db.handle()) : rowid_;
                for (const auto &[i, bytes] : largeBlobs)
                    db.writeBlob(def_.name, defs_[i].name, rowid, bytes);
            });
        }
        if (inserting)
            rowid_ = sqlite3_last_insert_rowid(db.handle());
        else if (sqlite3_changes(db.handle()) == 0)
            throw DatabaseError(QStringLiteral("Record deleted by another cursor (table %1)").arg(def_.name));
    }
    // The pending row becomes the current one; kept twice, its blobs would outlive a re-read.
    row_ = std::exchange(edit_, {});
    hasRow_ = true;
    eof_ = bof_ = false;
    startEdit(DatasetState::Browse);
}

void Table::Cancel()
{
    if (state_ == DatasetState::Insert) {
        // Only an insert moved the cursor off its row. Edit reread row_ in place, so it keeps that
        // row.
        row_ = saved_;
        hasRow_ = savedHasRow_;
    }
    if (state_ == DatasetState::Edit || state_ == DatasetState::Insert) {
        edit_.clear();
        startEdit(DatasetState::Browse);
    }
}

void Table::Delete()
{
    requireActive();
    // Any pending edit is dropped, not posted, before the stored row is deleted.
    Cancel();
    if (!hasRow_)
        throw DatabaseError(QStringLiteral("Cannot perform this operation on an empty dataset: %1")
                                .arg(def_.name));
    endReadAhead();
    Database &db = database();
    db.beforeWrite();
    {
        StatementUse use(db.cached(QStringLiteral("DELETE FROM %1 WHERE rowid=?").arg(quoteIdentifier(def_.name))));
        use->bindInt(1, rowid_);
        use->step();
    }
    db.afterWrite();
    // row_ still holds the deleted row's key, and the seeks start from it.
    landOnNeighbour();
}

// The current row is gone: stand on the row that followed it, else on the
// one before it (at the end), else the table is empty.
void Table::landOnNeighbour()
{
    if (seekAfterCurrent(Direction::Forward)) {
        bof_ = eof_ = false;
    } else if (seekAfterCurrent(Direction::Backward)) {
        bof_ = false;
        eof_ = true;
    } else {
        emptyPosition();
    }
}

bool Table::FindKey(const QVariantList &values)
{
    requireActive();
    endBrowseChange();
    for (qsizetype i = 0; i < values.size() && i < qsizetype(key_.size()); ++i) {
        // If beyondRange rejects a value for its key field, no row can match, so no query is run.
        if (beyondRange(defs_[size_t(key_[size_t(i)])], values[i]))
            return false;
    }
    const QVariantList key = coerceKey(values);
    // Fewer values than key fields match the first row whose leading fields are equal.
    const Condition c = keyPrefix(key, key.size());
    endReadAhead();
    const std::vector<QVariant> before = row_;
    const qint64 beforeRowid = rowid_;
    if (fetchFirst(withRange(c), false)) {
        bof_ = eof_ = false;
        return true;
    }
    row_ = before;
    rowid_ = beforeRowid;
    return false;
}

void Table::FindNearest(const QVariantList &values)
{
    requireActive();
    endBrowseChange();
    const QVariantList key = coerceKey(values);
    endReadAhead();
    // With no rowid, the first slice includes equal keys, so this finds the first row with a key
    // at or above the values.
    if (seekFrom(key, std::nullopt, Direction::Forward)) {
        bof_ = eof_ = false;
        return;
    }
    // Past every key: the cursor stands on the last row, if the table has one.
    Last();
    eof_ = !hasRow_;
}

void Table::SetRange(const QVariantList &start, const QVariantList &end)
{
    requireActive();
    endBrowseChange();
    const QVariantList low = coerceKey(start);
    const QVariantList high = coerceKey(end);
    Condition c;
    QStringList parts;
    // Row values compare field by field. Start (3) and end (5,2) give (k1)>=(?) AND (k1,k2)<=(?,?)
    // with binds 3, 5, 2 in that order.
    if (!low.isEmpty())
        parts << rowValueTest(low.size(), ">=");
    if (!high.isEmpty())
        parts << rowValueTest(high.size(), "<=");
    for (qsizetype j = 0; j < low.size(); ++j)
        c.binds << keyStorage(int(j), low[j]);
    for (qsizetype j = 0; j < high.size(); ++j)
        c.binds << keyStorage(int(j), high[j]);
    c.sql = parts.join(QStringLiteral(" AND "));
    // Rebuilding first drops the cached row number, which the new range makes invalid.
    rebuildStatements();
    range_ = std::make_pair(low, high);
    rangeCondition_ = c;
    First();
}

void Table::CancelRange()
{
    requireActive();
    endBrowseChange();
    // With no range set there is nothing to undo, so the position is kept.
    if (!range_)
        return;
    range_.reset();
    rangeCondition_ = {};
    rebuildStatements();
    First();
}

void Table::Refresh()
{
    requireActive();
    endBrowseChange();
    endReadAhead();
    if (!hasRow_) {
        First();
        return;
    }
    // The row is reread only if it is still within the range; otherwise the cursor moves to a
    // neighbour.
    Condition c = withRange(Condition{QStringLiteral("rowid=?"), {rowid_}});
    if (!fetchFirst(c, false))
        landOnNeighbour();
}

void Table::EmptyTable()
{
    if (Active())
        endBrowseChange();
    // Emptying works open or closed, and still needs the table to exist and its password, if any,
    // to be unlocked.
    const TableDef def = accessibleDef();
    Database &db = database();
    db.beforeWrite();
    db.exec(QStringLiteral("DELETE FROM %1").arg(quoteIdentifier(def.name)));
    db.afterWrite();
    if (Active())
        First();
}

void Table::CreateTable()
{
    requireClosed("create");
    TableDef def;
    def.name = canonicalTableName(tableName_);
    // The table is made from fieldDefs_ and indexDefs_ as they stand, not from any stored
    // definition.
    def.fields = fieldDefs_;
    def.indexes = indexDefs_;
    database().createTable(def);
}

void Table::DeleteTable()
{
    requireClosed("delete");
    database().dropTable(tableName_);
}

bool Table::Exists() { return database().tableExists(tableName_); }

} // namespace db
