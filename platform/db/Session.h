#pragma once
// The database session: database aliases mapped to SQLite files in the data
// folder, and the list of table passwords tried when a protected table opens.

#include "platform/db/Database.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

namespace db {

class Session final {
public:
    // The alias "Photo" names Photo.sqlite in dataDir.
    explicit Session(const QString &dataDir = defaultDataDir());
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    // $LUMADEX_DATA_DIR, else $XDG_DATA_HOME/Lumadex, else ~/.local/share/Lumadex.
    static QString defaultDataDir();

    const QString &dataDir() const { return dataDir_; }
    void addAlias(const QString &alias, const QString &fileName);
    QString fileOf(const QString &alias) const; // throws DatabaseError for an unknown alias

    // Tables created in a new file of the alias (JSON, see Database).
    void setShippedSchema(const QString &alias, const QByteArray &schema);
    // How long a write waits for another process's lock before it fails.
    void setBusyTimeout(int milliseconds);

    // The open connection of an alias (compared without case), opened on first use.
    Database &database(const QString &alias);

    void AddPassword(const QString &password);
    void RemovePassword(const QString &password);
    void RemoveAllPasswords();
    const QStringList &passwords() const { return passwords_; }

    // True when a password of the list matches the table's digest.
    bool unlocks(const QString &digest);

private:
    QString dataDir_;
    int busyTimeoutMs_ = 2000;
    QHash<QString, QString> aliases_; // folded alias -> file path
    QHash<QString, QByteArray> schemas_;
    QHash<QString, std::shared_ptr<Database>> open_;
    QStringList passwords_;
    QSet<QString> unlocked_; // digests already matched by a listed password
};

} // namespace db
