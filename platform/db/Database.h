#pragma once
// One SQLite file: the tables of one alias, with the layer's catalogue of
// declared table structures and table passwords.

#include "platform/db/ChangeNotifier.h"
#include "platform/db/Statement.h"
#include "platform/db/TableDef.h"

#include <QHash>
#include <QJsonArray>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_blob;

namespace db {

class Database final {
public:
    // Opens (and, when missing, creates) the file; a new file receives the
    // tables of shippedSchema (JSON, see Schema.h). Throws DatabaseError.
    Database(const QString &path, const QByteArray &shippedSchema, int busyTimeoutMs);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    const QString &path() const { return path_; }
    sqlite3 *handle() const { return db_; }

    // A prepared statement kept for the connection's life; reset it after use (StatementUse).
    Statement &cached(const QString &sql);
    void exec(const QString &sql);

    // Raises the engine's error for a result code, naming the file.
    [[noreturn]] void fail(int resultCode) const;
    // Writes `bytes` over the room a row's blob column was given (Statement::bindZeroBlob),
    // straight into the file's pages: the engine holds no copy of them.
    void writeBlob(const QString &table, const QString &column, qint64 rowid, QByteArrayView bytes);
    // A row's blob read straight into one buffer; none when the row or its blob is not there.
    std::optional<QByteArray> readBlob(const QString &table, const QString &column, qint64 rowid);
    void setBusyTimeout(int milliseconds);

    // Table structures of the catalogue (names without ".db", compared without case).
    std::optional<TableDef> tableDef(const QString &name);
    bool tableExists(const QString &name) { return tableDef(name).has_value(); }
    void createTable(const TableDef &def);
    void dropTable(const QString &name);
    QStringList tableNames();
    // The names of a table's columns as the engine has them now (a change made behind the
    // catalogue's back included), in order; empty when there is no such table.
    QStringList fieldNames(const QString &table);

    // Engine password of a table: a salted digest in the catalogue, empty when
    // the table is open to all.
    QString tablePasswordDigest(const QString &name);
    void setTablePassword(const QString &name, const QString &password);

    // Every write raises the data version, so cursors know their read-ahead is
    // stale, and tells the listeners of changes(); beforeWrite() ends all
    // read-ahead, so no cursor walks on over rows read before the write.
    quint64 dataVersion() const { return version_; }
    void beforeWrite();
    void afterWrite();
    ChangeNotifier &changes() { return changes_; }

    // Cursors that read ahead register a hook that ends their reading.
    using ReaderHook = std::function<void()>;
    int addReader(ReaderHook hook);
    void removeReader(int id);

    // Runs work in one transaction, rolled back when work throws. Where an engine error ended
    // the transaction early, the error raised is that first one. Inside a transaction already
    // open, work runs under a savepoint instead, and its failure undoes only what it wrote
    // (unless the engine's error has ended the whole transaction).
    void transaction(const std::function<void()> &work);
    // Runs work in one transaction that keeps what work wrote also when work throws (the error
    // then goes on); inside a transaction already open, work simply joins it.
    void batch(const std::function<void()> &work);
    // Inside a transaction: commits what it wrote so far and goes on in a new one. Outside,
    // nothing is pending and nothing happens.
    void commitSoFar();

private:
    // Opens a row's blob (flags 1 to write), runs `use` on it and closes it: the first engine
    // result that is not SQLITE_OK, else SQLITE_OK.
    int withBlob(const QString &table, const QString &column, qint64 rowid, int flags,
                 const std::function<int(sqlite3_blob *)> &use);
    void configure(int busyTimeoutMs);
    void commit();
    void savepoint(const std::function<void()> &work);
    // After a rollback the catalogue may differ from what was read of it.
    void forgetCatalogue();
    void ensureCatalogue();
    static QJsonArray schemaTables(const QByteArray &schema);
    void applySchema(const QByteArray &schema);
    void widenFields(const QByteArray &schema);

    QString path_;
    sqlite3 *db_ = nullptr;
    quint64 version_ = 1;
    ChangeNotifier changes_;
    std::unordered_map<std::string, std::unique_ptr<Statement>> cache_;
    QHash<QString, TableDef> defs_; // by folded name
    QHash<QString, QString> digests_; // table passwords' digests by folded name
    std::vector<std::pair<int, ReaderHook>> readers_;
    int nextReader_ = 1;
    bool hasCatalogue_ = false;
    bool inTransaction_ = false;
    // The first engine error (other than a duplicate key) met inside the open transaction.
    mutable std::optional<QString> firstFailure_;
};

QString quoteIdentifier(const QString &name);

} // namespace db
