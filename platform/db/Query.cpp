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
    Close();
    sql_ = sql;
}

void Query::setParam(const QString &name, const QVariant &value)
{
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
    std::vector<std::vector<QVariant>> rows;
    while (statement.step()) {
        std::vector<QVariant> row(defs.size());
        for (size_t c = 0; c < defs.size(); ++c)
            row[c] = fromColumn(defs[c].type, statement, int(c));
        rows.push_back(std::move(row));
    }
    defs_ = std::move(defs);
    rows_ = std::move(rows);
    state_ = DatasetState::Browse;
    First();
}

void Query::Close()
{
    state_ = DatasetState::Inactive;
    rows_.clear();
    row_.clear();
    hasRow_ = false;
    eof_ = bof_ = true;
    changed();
}

int Query::ExecSQL()
{
    Close();
    Database &db = session_.database(databaseName_);
    Statement statement = prepare();
    db.beforeWrite();
    while (statement.step()) {
    }
    db.afterWrite();
    return sqlite3_changes(db.handle());
}

void Query::show(qsizetype position)
{
    position_ = position;
    row_ = rows_[size_t(position)];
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
        bof_ = true;
    }
}

int Query::RecordCount()
{
    requireActive();
    return int(rows_.size());
}

void Query::setFieldValue(int, const QVariant &)
{
    throw DatabaseError(QStringLiteral("Cannot modify a read-only dataset"));
}

} // namespace db
