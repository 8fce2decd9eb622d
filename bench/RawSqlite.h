/*
 * Owns a raw SQLite connection and prepared statements, neither copyable, and turns every failing
 * result code into an exception that carries the connection's error message.
 */
#pragma once
// The baselines' side: plain SQLite through its C API, each failure thrown with the engine's
// message.

#include <QFile>
#include <QString>
#include <sqlite3.h>

#include <stdexcept>

namespace bench {

inline void check(int rc, sqlite3 *db)
{
    // SQLITE_DONE and SQLITE_ROW are the normal results of sqlite3_step, so open, prepare and step
    // can all share this one check.
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(sqlite3_errmsg(db));
}

class Statement final {
public:
    Statement(sqlite3 *db, const char *sql) : db_(db) { check(sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr), db); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    sqlite3_stmt *get() const { return stmt_; }
    // Returns true while a row is ready and false once the statement is done; an error throws
    // instead.
    bool step()
    {
        const int rc = sqlite3_step(stmt_);
        check(rc, db_);
        return rc == SQLITE_ROW;
    }
    // sqlite3_reset keeps the bound parameters, so a caller needs to rebind only the values that
    // change before the next step.
    void reset() { sqlite3_reset(stmt_); }

private:
    sqlite3 *db_;
    sqlite3_stmt *stmt_ = nullptr;
};

class Connection final {
public:
    explicit Connection(const QString &file)
    {
        // Opens an existing file read-write without creating one.
        check(sqlite3_open_v2(QFile::encodeName(file).constData(), &db_, SQLITE_OPEN_READWRITE, nullptr), db_);
    }
    ~Connection() { sqlite3_close(db_); }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;
    sqlite3 *get() const { return db_; }

private:
    sqlite3 *db_ = nullptr;
};

} // namespace bench
