/*
 * Wraps one prepared SQLite statement that belongs to a Database. The constructor prepares the
 * SQL, and the bind methods fill 1-based parameters. step advances through rows and reports
 * failure through the database, while the column readers read the current row. reset rewinds the
 * statement and clears its bindings so a cached statement can be used again. A move hands over the
 * native handle and leaves the source empty, so only one object ever finalizes it.
 */
#include "platform/db/Statement.h"

#include "platform/db/Database.h"

#include <sqlite3.h>

namespace db {

Statement::Statement(Database &database, const QString &sql) : database_(&database)
{
    const QByteArray text = sql.toUtf8();
    // PERSISTENT marks the statement as one that will be kept and reused. Passing the UTF-8 byte
    // length spares SQLite a scan for a terminator. No tail pointer is asked for, so any text
    // after the first statement is not run.
    const int rc = sqlite3_prepare_v3(database.handle(), text.constData(), int(text.size()),
                                      SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
    if (rc != SQLITE_OK)
        database.fail(rc);
}

// Finalizing a null handle, as held by a default-built or moved-from statement, does nothing.
Statement::~Statement() { sqlite3_finalize(stmt_); }

std::string Statement::sql() const { return stmt_ ? sqlite3_sql(stmt_) : std::string(); }

Statement::Statement(Statement &&other) noexcept
    : database_(other.database_), stmt_(std::exchange(other.stmt_, nullptr)) {}

Statement &Statement::operator=(Statement &&other) noexcept
{
    if (this != &other) {
        // The old handle is finalized before the other's is taken, and the other is left null.
        sqlite3_finalize(stmt_);
        database_ = other.database_;
        stmt_ = std::exchange(other.stmt_, nullptr);
    }
    return *this;
}

void Statement::bind(int position, const QVariant &value)
{
    // A null variant binds SQL NULL whatever type it carries, so a null Int is never bound as 0.
    if (value.isNull()) {
        bindNull(position);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        // Bool binds as the integer 0 or 1.
        bindInt(position, value.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(stmt_, position, value.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, because the local array dies when this
        // returns.
        sqlite3_bind_blob64(stmt_, position, bytes.constData(), sqlite3_uint64(bytes.size()),
                            SQLITE_TRANSIENT);
        break;
    }
    default:
        // Any other type binds its string form as UTF-8 text.
        bindText(position, value.toString());
    }
}

void Statement::bindInt(int position, qint64 value) { sqlite3_bind_int64(stmt_, position, value); }

void Statement::bindNull(int position) { sqlite3_bind_null(stmt_, position); }

void Statement::bindZeroBlob(int position, qint64 size)
{
    sqlite3_bind_zeroblob64(stmt_, position, sqlite3_uint64(size));
}

void Statement::bindText(int position, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    sqlite3_bind_text64(stmt_, position, bytes.constData(), sqlite3_uint64(bytes.size()),
                        SQLITE_TRANSIENT, SQLITE_UTF8);
}

int Statement::parameterIndex(const QString &name) const
{
    return sqlite3_bind_parameter_index(stmt_, name.toUtf8().constData());
}

int Statement::parameterCount() const { return sqlite3_bind_parameter_count(stmt_); }

bool Statement::step()
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // The extended code is read before the reset so the error reported is the one step hit. The
    // reset then releases the statement before the failure is raised.
    const int extended = sqlite3_extended_errcode(database_->handle());
    sqlite3_reset(stmt_);
    database_->fail(extended);
}

void Statement::reset()
{
    if (stmt_) {
        sqlite3_reset(stmt_);
        // Clearing the bindings keeps a reused statement from inheriting the last call's parameter
        // values. The null test covers an empty statement.
        sqlite3_clear_bindings(stmt_);
    }
}

int Statement::columnCount() const { return sqlite3_column_count(stmt_); }

QString Statement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(stmt_, column));
}

QString Statement::columnDeclaredType(int column) const
{
    return QString::fromUtf8(sqlite3_column_decltype(stmt_, column));
}

bool Statement::isNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

qint64 Statement::columnInt(int column) const { return sqlite3_column_int64(stmt_, column); }

double Statement::columnDouble(int column) const { return sqlite3_column_double(stmt_, column); }

QString Statement::columnText(int column) const { return QString::fromUtf8(columnTextView(column)); }

QByteArray Statement::columnBytes(int column) const { return columnBlobView(column).toByteArray(); }

QByteArrayView Statement::columnTextView(int column) const
{
    // The text is fetched before its byte count so the count measures the UTF-8 form just
    // produced. The view points into memory SQLite owns.
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt_, column));
    return QByteArrayView(text, sqlite3_column_bytes(stmt_, column));
}

QByteArrayView Statement::columnBlobView(int column) const
{
    const auto *data = static_cast<const char *>(sqlite3_column_blob(stmt_, column));
    return QByteArrayView(data, sqlite3_column_bytes(stmt_, column));
}

} // namespace db
