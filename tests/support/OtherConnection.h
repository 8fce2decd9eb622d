#pragma once
// A second connection to a data file, as another process holds it: it writes beside the
// program, and tells whether the program's connection keeps a read snapshot open, which would
// hide those writes from it and keep checkpoints from folding the write-ahead log back.

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

namespace support {

class OtherConnection final {
public:
    explicit OtherConnection(const QString &file) : file_(file)
    {
        EXPECT_EQ(sqlite3_open_v2(QFile::encodeName(file).constData(), &db_, SQLITE_OPEN_READWRITE, nullptr),
                  SQLITE_OK);
        // A test's files need not survive a crash; syncing would only slow it.
        exec(QStringLiteral("PRAGMA synchronous=OFF"));
    }
    ~OtherConnection() { sqlite3_close(db_); }
    OtherConnection(const OtherConnection &) = delete;
    OtherConnection &operator=(const OtherConnection &) = delete;

    // The engine's result code and message, empty when it succeeded.
    QString exec(const QString &sql)
    {
        char *error = nullptr;
        const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &error);
        const QString message = rc == SQLITE_OK ? QString() : QStringLiteral("%1: %2").arg(rc).arg(error);
        sqlite3_free(error);
        return message;
    }

    // What `PRAGMA wal_checkpoint(TRUNCATE)` returns: SQLITE_BUSY while a reader holds a snapshot.
    int checkpoint()
    {
        return sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    }

    qint64 logBytes() const { return QFileInfo(file_ + QStringLiteral("-wal")).size(); }

private:
    QString file_;
    sqlite3 *db_ = nullptr;
};

// The statements of a connection that hold its read snapshot (stepped, neither finished nor
// reset), by their texts; empty when it holds none.
inline std::string heldStatements(sqlite3 *db)
{
    QStringList held;
    for (sqlite3_stmt *s = sqlite3_next_stmt(db, nullptr); s; s = sqlite3_next_stmt(db, s))
        if (sqlite3_stmt_busy(s))
            held << QString::fromUtf8(sqlite3_sql(s));
    if (held.isEmpty() && sqlite3_txn_state(db, nullptr) != SQLITE_TXN_NONE)
        held << QStringLiteral("(a transaction left open)");
    return held.join(QStringLiteral(" | ")).toStdString();
}

} // namespace support
