#pragma once
// RAII over one prepared SQLite statement: bind, step, read columns.
// A statement stepped and neither run to its end nor reset holds the connection's read
// snapshot, hiding other processes' writes and keeping checkpoints back: none stays so
// between calls.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVariant>

#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

class Database;

class Statement final {
public:
    Statement() = default;
    Statement(Database &database, const QString &sql);
    ~Statement();
    Statement(Statement &&other) noexcept;
    Statement &operator=(Statement &&other) noexcept;
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    bool isValid() const { return stmt_ != nullptr; }
    // The text it was prepared from, as given.
    std::string sql() const;

    // Binds by 1-based position: null, integer, double, text or bytes as the
    // variant holds them.
    void bind(int position, const QVariant &value);
    void bindInt(int position, qint64 value);
    void bindNull(int position);
    void bindText(int position, const QString &text);
    // Room for `size` bytes, all zero, that a BlobWriter fills once the row is written.
    void bindZeroBlob(int position, qint64 size);
    int parameterIndex(const QString &name) const; // 0 when absent
    int parameterCount() const;

    // True while a row is available; throws DatabaseError on failure.
    bool step();
    void reset();

    int columnCount() const;
    QString columnName(int column) const;
    QString columnDeclaredType(int column) const;
    bool isNull(int column) const;
    qint64 columnInt(int column) const;
    double columnDouble(int column) const;
    QString columnText(int column) const;
    QByteArray columnBytes(int column) const;
    // The column's bytes in place, valid until the statement moves on.
    QByteArrayView columnTextView(int column) const;
    QByteArrayView columnBlobView(int column) const;

    sqlite3_stmt *handle() const { return stmt_; }

private:
    Database *database_ = nullptr;
    sqlite3_stmt *stmt_ = nullptr;
};

// Resets a borrowed statement whatever happens while it is used, so no row left unread keeps
// the connection's read snapshot open.
class StatementUse final {
public:
    explicit StatementUse(Statement &statement) : statement_(statement) {}
    ~StatementUse() { statement_.reset(); }
    StatementUse(const StatementUse &) = delete;
    StatementUse &operator=(const StatementUse &) = delete;
    Statement *operator->() { return &statement_; }
    Statement &operator*() { return statement_; }

private:
    Statement &statement_;
};

} // namespace db
