/*
 * Wraps one SQLite connection and the catalogue table that stores each table's declared structure
 * as JSON together with its password digest. The constructor opens or creates the file and
 * configures it. It then either builds a new file from the shipped schema or widens the stored
 * field definitions of an existing one. Catalogue reads are cached by folded table name in defs_
 * and digests_, and any rollback empties those caches. Transactions and the password update call
 * beforeWrite, to stop cursors reading ahead, and afterWrite, to raise the data version and notify
 * listeners. fail turns engine result codes into exceptions and keeps the first one met inside a
 * transaction so the commit can report it.
 */
#include "platform/db/Database.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/FieldValue.h"
#include "platform/db/HeldFailure.h"
#include "platform/db/PasswordDigest.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <sqlite3.h>

namespace db {
namespace {

// The catalogue table has one row per table: its name (the primary key, compared without case),
// its JSON definition and its password digest.
const QString kCatalogue = QStringLiteral("__lmx_catalogue");

// The index name is prefixed with its table, so indexes of different tables cannot clash in the
// database-wide index namespace. For example, table Parts with index ByName gives "Parts$ByName",
// and its primary index gives "Parts$$".
QString indexSqlName(const QString &table, const IndexDef &index)
{
    return quoteIdentifier(table + (index.primary ? QStringLiteral("$$") : QStringLiteral("$") + index.name));
}

// Quotes each field and joins them with bare commas. For example, a and b"c give "a","b""c".
QString columnList(const QStringList &fields)
{
    QStringList quoted;
    for (const QString &f : fields)
        quoted << quoteIdentifier(f);
    return quoted.join(QLatin1Char(','));
}

} // namespace

// Doubles every embedded double quote and wraps the result in quotes, so any text, keywords
// included, is read as exactly one identifier. For example, my"col becomes "my""col".
QString quoteIdentifier(const QString &name)
{
    QString escaped = name;
    escaped.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

Database::Database(const QString &path, const QByteArray &shippedSchema, int busyTimeoutMs)
    : path_(path)
{
    // Checked before opening, because opening with SQLITE_OPEN_CREATE makes the file and a later
    // check would always find it.
    const bool isNew = !QFileInfo::exists(path);
    // Made here so it is the user's alone; the engine gives its -wal and -shm files the
    // data file's mode. Where this fails, opening says why.
    if (isNew)
        QFile(path).open(QIODevice::WriteOnly | QIODevice::NewOnly,
                         QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The connection is used from the one thread that opened it, so the engine need not lock
    // it on every call (a cursor's reading ahead makes many).
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db_,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open may still return a handle that carries the message and must be closed;
        // without a handle, only the result code's generic text is available.
        const QString message = QString::fromUtf8(db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
        sqlite3_close(db_);
        db_ = nullptr;
        throw DatabaseError(QStringLiteral("Cannot open database file %1: %2").arg(path, message));
    }
    // A constructor that throws never reaches the destructor, so this path does the destructor's
    // work itself. The cached statements belong to this connection and are dropped before it
    // closes.
    try {
        configure(busyTimeoutMs);
        // An empty shipped schema leaves a new or an existing file as it is.
        if (isNew && !shippedSchema.isEmpty())
            applySchema(shippedSchema);
        else if (!shippedSchema.isEmpty())
            widenFields(shippedSchema);
    } catch (...) {
        cache_.clear();
        sqlite3_close(db_);
        db_ = nullptr;
        throw;
    }
}

Database::~Database()
{
    cache_.clear();
    sqlite3_close(db_);
}

void Database::configure(int busyTimeoutMs)
{
    // Extended codes let fail tell a primary-key or unique violation apart from other constraint
    // failures.
    sqlite3_extended_result_codes(db_, 1);
    setBusyTimeout(busyTimeoutMs);
    // With double-quoted string literals off, a double-quoted name can only be an identifier,
    // which is how quoteIdentifier's output must be read.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    // Reading the header first tells a file that is not a database before
    // anything is written to it.
    exec(QStringLiteral("SELECT count(*) FROM sqlite_schema"));
    // WAL lets readers go on while one writer works; synchronous=NORMAL is the usual pairing with
    // WAL.
    exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    exec(QStringLiteral("PRAGMA foreign_keys=OFF"));
}

int Database::withBlob(const QString &table, const QString &column, qint64 rowid, int flags,
                       const std::function<int(sqlite3_blob *)> &use)
{
    sqlite3_blob *blob = nullptr;
    // sqlite3_blob_close accepts a null handle, so the close below runs whether or not the open
    // succeeded. An error from opening or from `use` outranks the close's own result.
    int rc = sqlite3_blob_open(db_, "main", table.toUtf8().constData(), column.toUtf8().constData(), rowid, flags, &blob);
    if (rc == SQLITE_OK)
        rc = use(blob);
    const int closed = sqlite3_blob_close(blob);
    return rc == SQLITE_OK ? closed : rc;
}

void Database::writeBlob(const QString &table, const QString &column, qint64 rowid, QByteArrayView bytes)
{
    // Writes from offset 0 and cannot grow the blob. Bytes longer than the room the row was given
    // make the engine refuse, and fail then throws.
    const int rc = withBlob(table, column, rowid, 1, [&](sqlite3_blob *blob) {
        return sqlite3_blob_write(blob, bytes.data(), int(bytes.size()), 0);
    });
    if (rc != SQLITE_OK)
        fail(rc);
}

std::optional<QByteArray> Database::readBlob(const QString &table, const QString &column, qint64 rowid)
{
    QByteArray bytes;
    // The size is read from the open blob so the whole value arrives in one read; a zero-length
    // blob gives an empty array.
    const int rc = withBlob(table, column, rowid, 0, [&](sqlite3_blob *blob) {
        bytes.resize(sqlite3_blob_bytes(blob));
        return sqlite3_blob_read(blob, bytes.data(), int(bytes.size()), 0);
    });
    // The engine's plain error: no such row, or the column holds no blob.
    if (rc == SQLITE_ERROR)
        return std::nullopt;
    if (rc != SQLITE_OK)
        fail(rc);
    return bytes;
}

void Database::setBusyTimeout(int milliseconds) { sqlite3_busy_timeout(db_, milliseconds); }

void Database::fail(int resultCode) const
{
    const QString message = QString::fromUtf8(sqlite3_errmsg(db_));
    // The low byte of an extended code is its primary code, so, for example, SQLITE_BUSY_SNAPSHOT
    // counts as SQLITE_BUSY.
    const int primary = resultCode & 0xff;
    // Key violations are thrown without being recorded, so a caller that catches one can go on and
    // still commit.
    if (resultCode == SQLITE_CONSTRAINT_PRIMARYKEY || resultCode == SQLITE_CONSTRAINT_UNIQUE)
        throw KeyViolation(QStringLiteral("Key violation (%1)").arg(message));
    const QString text = primary == SQLITE_BUSY || primary == SQLITE_LOCKED
        ? QStringLiteral("Database file %1 is locked by another user: %2").arg(path_, message)
        : QStringLiteral("%1 (database file %2)").arg(message, path_);
    if (inTransaction_ && !firstFailure_)
        firstFailure_ = text;
    throw DatabaseError(text);
}

// Keyed by the exact SQL text, so texts that differ only in spacing get separate statements. Each
// Statement is held by unique_ptr, so references handed out stay valid while the map grows.
Statement &Database::cached(const QString &sql)
{
    const std::string key = sql.toStdString();
    auto it = cache_.find(key);
    if (it == cache_.end())
        it = cache_.emplace(key, std::make_unique<Statement>(*this, sql)).first;
    return *it->second;
}

void Database::exec(const QString &sql)
{
    // A one-off statement stepped until it yields no more rows; any rows it returns are discarded.
    Statement statement(*this, sql);
    while (statement.step()) {
    }
}

void Database::beforeWrite()
{
    for (auto &[id, hook] : readers_)
        hook();
}

void Database::afterWrite()
{
    ++version_;
    changes_.notify();
}

// Ids start at 1 and are never reused, so removing an old id cannot touch a later registration.
int Database::addReader(ReaderHook hook)
{
    readers_.emplace_back(nextReader_, std::move(hook));
    return nextReader_++;
}

void Database::removeReader(int id)
{
    // An unknown id removes nothing.
    std::erase_if(readers_, [id](const auto &entry) { return entry.first == id; });
}

// A nested call becomes a savepoint, so only the outermost call begins and ends the engine
// transaction.
void Database::transaction(const std::function<void()> &work)
{
    if (inTransaction_) {
        savepoint(work);
        return;
    }
    beforeWrite();
    // IMMEDIATE takes the write lock at the start, so a busy file fails here after the busy
    // timeout instead of partway through work. inTransaction_ is set only once BEGIN has
    // succeeded, so a refused start leaves no state behind.
    exec(QStringLiteral("BEGIN IMMEDIATE"));
    inTransaction_ = true;
    firstFailure_.reset();
    try {
        work();
        commit();
    } catch (...) {
        // The rollback goes through sqlite3_exec and its result is ignored, so its own error
        // cannot replace the exception in flight. afterWrite still runs so cursors re-read rows
        // that the rolled-back writes may have touched.
        inTransaction_ = false;
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        forgetCatalogue();
        afterWrite();
        throw;
    }
    inTransaction_ = false;
    afterWrite();
}

void Database::commit()
{
    try {
        exec(QStringLiteral("COMMIT"));
    } catch (const DatabaseError &) {
        // A full disk can end the transaction at the write that met it; the commit that then
        // finds none open is not what went wrong.
        if (firstFailure_)
            throw DatabaseError(*firstFailure_);
        throw;
    }
}

void Database::savepoint(const std::function<void()> &work)
{
    // SAVEPOINT and RELEASE are cached because nested calls repeat them. Each is reset at once so
    // it is at rest for its next use and for dropTable.
    const auto run = [this](const QString &sql) {
        Statement &statement = cached(sql);
        statement.step();
        statement.reset();
    };
    // Reusing one savepoint name still nests correctly, since ROLLBACK TO and RELEASE act on the
    // most recent savepoint of that name.
    run(QStringLiteral("SAVEPOINT lmx_step"));
    try {
        work();
        run(QStringLiteral("RELEASE lmx_step"));
    } catch (...) {
        // Where the engine has rolled back the whole transaction there is no savepoint left, and
        // its first error stays the one the commit reports.
        if (sqlite3_exec(db_, "ROLLBACK TO lmx_step; RELEASE lmx_step", nullptr, nullptr, nullptr) == SQLITE_OK)
            firstFailure_.reset();
        // Runs whether or not the rollback succeeded, because in either case the catalogue and
        // rows may differ from what was read.
        forgetCatalogue();
        afterWrite();
        throw;
    }
}

void Database::commitSoFar()
{
    if (!inTransaction_)
        return;
    // Cursors stop reading ahead before the commit, as they do before any write.
    beforeWrite();
    commit();
    // Cleared so that an error caught before this commit is not reported at the end of the next
    // part.
    firstFailure_.reset();
    // Still counted as in a transaction, so a refused start is the error its end reports.
    exec(QStringLiteral("BEGIN IMMEDIATE"));
}

void Database::forgetCatalogue()
{
    defs_.clear();
    digests_.clear();
    // hasCatalogue_ is cleared as well, since the rolled-back writes may have created the
    // catalogue table itself.
    hasCatalogue_ = false;
}

void Database::batch(const std::function<void()> &work)
{
    if (inTransaction_) {
        work();
        return;
    }
    // failure holds what work throws, so the transaction sees no exception and commits; the held
    // error is raised only after the commit.
    HeldFailure failure;
    transaction([&] { failure.run(work); });
    failure.rethrow();
}

// Only a catalogue that was found is remembered; while it is missing, each call probes again.
void Database::ensureCatalogue()
{
    if (hasCatalogue_)
        return;
    Statement probe(*this, QStringLiteral("SELECT 1 FROM sqlite_schema WHERE type='table' AND name=?"));
    probe.bindText(1, kCatalogue);
    hasCatalogue_ = probe.step();
}

std::optional<TableDef> Database::tableDef(const QString &name)
{
    // Cache lookups use the folded name while the query uses the canonical name with NOCASE. Only
    // definitions that were found are cached, so a missing table is queried every time.
    const QString key = foldedTableName(name);
    if (auto it = defs_.constFind(key); it != defs_.constEnd())
        return *it;
    ensureCatalogue();
    if (!hasCatalogue_)
        return std::nullopt;
    StatementUse s(cached(QStringLiteral("SELECT definition FROM ") + quoteIdentifier(kCatalogue)
                          + QStringLiteral(" WHERE name=? COLLATE NOCASE")));
    s->bindText(1, canonicalTableName(name));
    std::optional<TableDef> def;
    if (s->step())
        def = TableDef::fromJson(QJsonDocument::fromJson(s->columnText(0).toUtf8()).object());
    if (def)
        defs_.insert(key, *def);
    return def;
}

QStringList Database::tableNames()
{
    QStringList names;
    ensureCatalogue();
    if (!hasCatalogue_)
        return names;
    // ORDER BY uses the column's NOCASE collation, so names come sorted without case. The result
    // is not cached.
    Statement s(*this, QStringLiteral("SELECT name FROM ") + quoteIdentifier(kCatalogue)
                           + QStringLiteral(" ORDER BY name"));
    while (s.step())
        names << s.columnText(0);
    return names;
}

QStringList Database::fieldNames(const QString &table)
{
    StatementUse s(cached(QStringLiteral("SELECT name FROM pragma_table_info(?)")));
    s->bindText(1, canonicalTableName(table));
    QStringList names;
    while (s->step())
        names << s->columnText(0);
    return names;
}

void Database::createTable(const TableDef &def)
{
    // Every check runs before anything is written, so a bad definition leaves the file untouched.
    if (def.name.isEmpty())
        throw DatabaseError(QStringLiteral("Table name missing"));
    if (def.fields.Count() == 0)
        throw DatabaseError(QStringLiteral("Table %1 has no fields").arg(def.name));
    if (tableExists(def.name))
        throw DatabaseError(QStringLiteral("Table %1 already exists").arg(def.name));
    QStringList columns;
    for (const FieldDef &f : def.fields) {
        // The longest allowed text depends on the field's width. For example, a String field wider
        // than kMaxAlphaSize is refused unless its width is Bytes and it fits kMaxByteTextSize.
        const int maxSize = f.width == TextWidth::Bytes ? kMaxByteTextSize : kMaxAlphaSize;
        if (f.type == FieldType::String && f.size > maxSize)
            throw DatabaseError(QStringLiteral("Field '%1' of table %2 is too long: at most %3")
                                    .arg(f.name, def.name).arg(maxSize));
        columns << quoteIdentifier(f.name) + QLatin1Char(' ') + sqlColumnType(f.type);
    }
    for (const IndexDef &index : def.indexes)
        for (const QString &field : index.fields)
            if (def.fields.IndexOf(field) < 0)
                throw DatabaseError(QStringLiteral("Index field '%1' is not a field of table %2")
                                        .arg(field, def.name));
    const auto create = [&] {
        exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1(name TEXT PRIMARY KEY COLLATE NOCASE, "
                            "definition TEXT NOT NULL, password TEXT NOT NULL DEFAULT '')")
                 .arg(quoteIdentifier(kCatalogue)));
        // Set as soon as the catalogue exists, so a later rollback's forgetCatalogue clears it
        // again.
        hasCatalogue_ = true;
        exec(QStringLiteral("CREATE TABLE %1(%2)").arg(quoteIdentifier(def.name), columns.join(',')));
        for (const IndexDef &index : def.indexes)
            exec(QStringLiteral("CREATE %1INDEX %2 ON %3(%4)")
                     .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(),
                          indexSqlName(def.name, index), quoteIdentifier(def.name),
                          columnList(index.fields)));
        Statement insert(*this, QStringLiteral("INSERT INTO %1(name, definition) VALUES(?,?)")
                                    .arg(quoteIdentifier(kCatalogue)));
        insert.bindText(1, def.name);
        insert.bindText(2, QString::fromUtf8(QJsonDocument(def.toJson()).toJson(QJsonDocument::Compact)));
        insert.step();
    };
    // A nonzero autocommit means no transaction is open, so create runs in one of its own.
    // Otherwise it joins the open one, as it does under applySchema, rather than taking a
    // savepoint.
    if (sqlite3_get_autocommit(db_))
        transaction(create);
    else
        create();
    defs_.insert(foldedTableName(def.name), def);
    // The digest entry is dropped so the new table's password is read afresh.
    digests_.remove(foldedTableName(def.name));
}

void Database::dropTable(const QString &name)
{
    const std::optional<TableDef> def = tableDef(name);
    if (!def)
        throw DatabaseError(QStringLiteral("Table %1 does not exist").arg(canonicalTableName(name)));
    // Dropping needs every statement of the connection at rest.
    for (auto &[key, statement] : cache_)
        statement->reset();
    // The table and its catalogue row go together or not at all.
    transaction([&] {
        exec(QStringLiteral("DROP TABLE %1").arg(quoteIdentifier(def->name)));
        Statement remove(*this, QStringLiteral("DELETE FROM %1 WHERE name=? COLLATE NOCASE")
                                    .arg(quoteIdentifier(kCatalogue)));
        remove.bindText(1, def->name);
        remove.step();
    });
    defs_.remove(foldedTableName(name));
    digests_.remove(foldedTableName(name));
}

QString Database::tablePasswordDigest(const QString &name)
{
    // Without a catalogue the empty digest is returned and not cached. A table with no row is
    // cached with the empty digest.
    ensureCatalogue();
    if (!hasCatalogue_)
        return {};
    const QString key = foldedTableName(name);
    if (auto it = digests_.constFind(key); it != digests_.constEnd())
        return *it;
    StatementUse s(cached(QStringLiteral("SELECT password FROM ") + quoteIdentifier(kCatalogue)
                          + QStringLiteral(" WHERE name=? COLLATE NOCASE")));
    s->bindText(1, canonicalTableName(name));
    const QString digest = s->step() ? s->columnText(0) : QString();
    digests_.insert(key, digest);
    return digest;
}

void Database::setTablePassword(const QString &name, const QString &password)
{
    if (!tableExists(name))
        throw DatabaseError(QStringLiteral("Table %1 does not exist").arg(canonicalTableName(name)));
    // No transaction is opened here; the single UPDATE commits on its own when none is open.
    beforeWrite();
    Statement s(*this, QStringLiteral("UPDATE %1 SET password=? WHERE name=? COLLATE NOCASE")
                           .arg(quoteIdentifier(kCatalogue)));
    const QString digest = digestPassword(password);
    s.bindText(1, digest);
    s.bindText(2, canonicalTableName(name));
    s.step();
    // The cache takes the digest just written, so the next read needs no query.
    digests_.insert(foldedTableName(name), digest);
    afterWrite();
}

QJsonArray Database::schemaTables(const QByteArray &schema)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(schema, &error);
    // Invalid JSON throws with Qt's parser message; a document without "tables" yields an empty
    // array.
    if (error.error != QJsonParseError::NoError)
        throw DatabaseError(QStringLiteral("Broken table schema: %1").arg(error.errorString()));
    return document.object()["tables"].toArray();
}

// A file made by an earlier version keeps its rows; its text fields take the widths the
// program now ships, and its whole-number fields the ranges, so that a value they could not
// hold before fits whole.
void Database::widenFields(const QByteArray &schema)
{
    const QJsonArray tables = schemaTables(schema);
    std::vector<TableDef> widened;
    for (const QJsonValue &value : tables) {
        const TableDef shipped = TableDef::fromJson(value.toObject());
        std::optional<TableDef> stored = tableDef(shipped.name);
        // Tables the file lacks are skipped, not created.
        if (!stored)
            continue;
        bool changed = false;
        FieldDefs fields;
        for (FieldDef f : stored->fields) {
            const int at = shipped.fields.IndexOf(f.name);
            const FieldDef *now = at >= 0 ? &shipped.fields[at] : nullptr;
            // Text fields take the larger size and the shipped width. For example, stored size 20
            // against shipped 40 becomes 40; shipped size 10 with another width keeps 20 and takes
            // the new width.
            if (now && f.type == FieldType::String && now->type == FieldType::String
                && (now->size > f.size || now->width != f.width)) {
                f.size = std::max(f.size, now->size);
                f.width = now->width;
                changed = true;
            } else if (now && now->type == FieldType::LargeInt
                       && (f.type == FieldType::SmallInt || f.type == FieldType::Integer)) {
                f.type = FieldType::LargeInt;
                changed = true;
            }
            // Fields keep the stored order; fields present only in the shipped schema are not
            // added.
            fields.Add(f.name, f.type, f.size, f.required, f.width);
        }
        if (changed) {
            stored->fields = fields;
            widened.push_back(*stored);
        }
    }
    if (widened.empty())
        return;
    // Only the catalogue's JSON definitions are rewritten; the engine's table columns are not
    // altered.
    transaction([&] {
        Statement update(*this, QStringLiteral("UPDATE %1 SET definition=? WHERE name=? COLLATE NOCASE")
                                    .arg(quoteIdentifier(kCatalogue)));
        for (const TableDef &def : widened) {
            update.bindText(1, QString::fromUtf8(QJsonDocument(def.toJson()).toJson(QJsonDocument::Compact)));
            update.bindText(2, def.name);
            update.step();
            update.reset();
        }
    });
    // The caches are updated only after the transaction committed.
    for (const TableDef &def : widened)
        defs_.insert(foldedTableName(def.name), def);
}

void Database::applySchema(const QByteArray &schema)
{
    const QJsonArray tables = schemaTables(schema);
    // One transaction covers every table and row, and each createTable inside joins it.
    transaction([&] {
        for (const QJsonValue &value : tables) {
            const QJsonObject object = value.toObject();
            const TableDef def = TableDef::fromJson(object);
            createTable(def);
            QStringList names;
            QStringList marks;
            for (const FieldDef &f : def.fields) {
                names << quoteIdentifier(f.name);
                marks << QStringLiteral("?");
            }
            Statement insert(*this, QStringLiteral("INSERT INTO %1(%2) VALUES(%3)")
                                        .arg(quoteIdentifier(def.name), names.join(','), marks.join(',')));
            for (const QJsonValue &row : object["rows"].toArray()) {
                const QJsonObject values = row.toObject();
                for (int i = 0; i < def.fields.Count(); ++i) {
                    const FieldDef &f = def.fields[i];
                    // A field missing from a row object binds whatever coerce makes of a null
                    // variant.
                    insert.bind(i + 1, toStorage(f.type, coerce(f, values[f.name].toVariant())));
                }
                insert.step();
                insert.reset();
            }
        }
    });
}

} // namespace db
