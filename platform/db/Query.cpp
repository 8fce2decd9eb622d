/*
 * Runs SQL against the Database that Session gives for databaseName_. prepare compiles sql_ and
 * binds each named parameter from params_. Open steps the whole result into rows_ and then lets
 * the statement go, so later reads never touch the engine. Cursor moves only change position_.
 * Field values are converted from rows_ on first read into row_, with loaded_ flags that show
 * resets. ExecSQL runs a statement between the database's beforeWrite and afterWrite calls.
 */
#include "platform/db/Query.h"

#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/FieldValue.h"
#include "platform/db/Session.h"

#include <sqlite3.h>

namespace db {

Query::Query(Session &session, const QString &databaseName)
    : session_(session), databaseName_(databaseName) {}

Query::~Query() = default;

void Query::setSQL(const QString &sql)
{
    // Closing first drops the rows of the old text, so a cursor never shows a result that does not
    // belong to sql_.
    Close();
    sql_ = sql;
}

void Query::setParam(const QString &name, const QVariant &value)
{
    // ":Name" and "name" both become the key "name", which matches the lower-cased lookup in
    // prepare.
    QString key = name.toLower();
    if (key.startsWith(QLatin1Char(':')))
        key.remove(0, 1);
    params_.insert(key, value);
}

Statement Query::prepare()
{
    Database &db = session_.database(databaseName_);
    Statement statement(db, sql_);
    for (int i = 1; i <= statement.parameterCount(); ++i) {
        // A positional "?" has no name, and names starting with '@' or '$' fail the ':' test, so
        // every such parameter throws rather than binding nothing.
        const QString name = QString::fromUtf8(sqlite3_bind_parameter_name(statement.handle(), i));
        const QString key = name.mid(1).toLower();
        if (!name.startsWith(QLatin1Char(':')) || !params_.contains(key))
            throw DatabaseError(QStringLiteral("Parameter '%1' has no value").arg(name));
        statement.bind(i, params_.value(key));
    }
    return statement;
}

void Query::Open()
{
    if (Active())
        return;
    Statement statement = prepare();
    std::vector<FieldDef> defs;
    for (int c = 0; c < statement.columnCount(); ++c)
        defs.push_back(FieldDef{statement.columnName(c), fieldTypeOfColumn(statement.columnDeclaredType(c)), 0,
                                false});
    // Rows are stepped into a fresh result. On an exception the partial rows are dropped and the
    // error rethrown, leaving defs_ and the dataset state as they were.
    rows_.clear(int(defs.size()));
    try {
        while (statement.step())
            rows_.append(defs, statement);
    } catch (...) {
        rows_.clear(0);
        throw;
    }
    defs_ = std::move(defs);
    // row_ and loaded_ are sized from defs_ so fieldValue can index them by field number.
    row_.assign(defs_.size(), QVariant());
    state_ = DatasetState::Browse;
    ++openings_;
    First();
}

void Query::Close()
{
    state_ = DatasetState::Inactive;
    rows_.clear(0);
    row_.clear();
    loaded_.clear();
    hasRow_ = false;
    eof_ = bof_ = true;
    changed();
}

int Query::ExecSQL()
{
    Close();
    Database &db = session_.database(databaseName_);
    Statement statement = prepare();
    // The statement is prepared and bound before beforeWrite, so a missing parameter throws before
    // the write bracket opens.
    db.beforeWrite();
    while (statement.step()) {
    }
    db.afterWrite();
    // sqlite3_changes counts the rows changed by the most recent statement on that connection.
    return sqlite3_changes(db.handle());
}

void Query::show(qsizetype position)
{
    position_ = position;
    // Clears every loaded flag, so each field of the new row is converted from rows_ when first
    // read.
    loaded_.assign(defs_.size(), 0);
    hasRow_ = true;
    changed();
}

bool Query::showEdge(bool last)
{
    requireActive();
    if (rows_.empty()) {
        hasRow_ = false;
        eof_ = bof_ = true;
        changed();
        return false;
    }
    show(last ? qsizetype(rows_.size()) - 1 : 0);
    bof_ = !last;
    eof_ = last;
    return true;
}

void Query::First() { showEdge(false); }

void Query::Last() { showEdge(true); }

void Query::Next()
{
    requireActive();
    if (hasRow_ && position_ + 1 < qsizetype(rows_.size())) {
        show(position_ + 1);
        bof_ = eof_ = false;
    } else {
        // At the last row, Next only sets eof_ and the cursor stays on that row, so a loop that
        // ends on Eof has already visited every row.
        eof_ = true;
    }
}

void Query::Prior()
{
    requireActive();
    if (hasRow_ && position_ > 0) {
        show(position_ - 1);
        bof_ = eof_ = false;
    } else {
        // At the first row, Prior only sets bof_ and the cursor stays on that row.
        bof_ = true;
    }
}

int Query::RecordCount()
{
    requireActive();
    return int(rows_.size());
}

QVariant Query::fieldValue(int index)
{
    if (!hasRow_)
        return {};
    // Converts each field at most once per shown row, then serves the cached QVariant.
    if (!loaded_[size_t(index)]) {
        row_[size_t(index)] = rows_.value(position_, index, defs_[size_t(index)].type);
        loaded_[size_t(index)] = 1;
    }
    return row_[size_t(index)];
}

void Query::setFieldValue(int, const QVariant &)
{
    throw DatabaseError(QStringLiteral("Cannot modify a read-only dataset"));
}

} // namespace db
