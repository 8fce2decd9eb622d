/*
 * Maps database aliases, folded to lower case, to file paths in the data folder. database opens a
 * shared Database for an alias on first use and reuses it afterwards. The open Database receives
 * any shipped schema and the current busy timeout. The password list unlocks protected tables by
 * digest, and unlocked_ remembers digests already matched so passwordMatches is not run again.
 */
#include "platform/db/Session.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/PasswordDigest.h"

#include <QDir>

namespace db {

Session::Session(const QString &dataDir) : dataDir_(dataDir)
{
    addAlias(QStringLiteral("Photo"), QStringLiteral("Photo.sqlite"));
}

QString Session::defaultDataDir()
{
    const QString explicitDir = qEnvironmentVariable("LUMADEX_DATA_DIR");
    if (!explicitDir.isEmpty())
        return explicitDir;
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/Lumadex");
}

void Session::addAlias(const QString &alias, const QString &fileName)
{
    // Adding an alias that already exists replaces its path, but a Database already opened for it
    // stays in open_.
    aliases_.insert(alias.toLower(), QDir(dataDir_).filePath(fileName));
}

QString Session::fileOf(const QString &alias) const
{
    const auto it = aliases_.constFind(alias.toLower());
    if (it == aliases_.constEnd())
        throw DatabaseError(QStringLiteral("Unknown database alias: %1").arg(alias));
    return *it;
}

void Session::setBusyTimeout(int milliseconds)
{
    busyTimeoutMs_ = milliseconds;
    // The new timeout reaches connections already open, and busyTimeoutMs_ gives it to those
    // opened later.
    for (const auto &database : std::as_const(open_))
        database->setBusyTimeout(milliseconds);
}

void Session::setShippedSchema(const QString &alias, const QByteArray &schema)
{
    schemas_.insert(alias.toLower(), schema);
}

Database &Session::database(const QString &alias)
{
    const QString key = alias.toLower();
    if (auto it = open_.constFind(key); it != open_.constEnd())
        return **it;
    const QString path = fileOf(alias);
    // mkpath creates every missing folder on the path, so the first use in a fresh data folder can
    // create its file.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        throw DatabaseError(QStringLiteral("Cannot create the data folder of %1").arg(path));
    // An alias without a shipped schema gets an empty QByteArray from value.
    auto database = std::make_shared<Database>(path, schemas_.value(key), busyTimeoutMs_);
    open_.insert(key, database);
    return *database;
}

void Session::AddPassword(const QString &password)
{
    // Empty and duplicate passwords are ignored. A new password can only unlock more, so the cache
    // stays valid.
    if (!password.isEmpty() && !passwords_.contains(password))
        passwords_ << password;
}

void Session::RemovePassword(const QString &password)
{
    passwords_.removeAll(password);
    // A digest may have been unlocked only by the removed password, so every cached match is
    // dropped and found again on the next call to unlocks.
    unlocked_.clear();
}

void Session::RemoveAllPasswords()
{
    passwords_.clear();
    unlocked_.clear();
}

bool Session::unlocks(const QString &digest)
{
    if (unlocked_.contains(digest))
        return true;
    for (const QString &password : passwords_) {
        // Tries each listed password in turn. Only a match is cached, so a digest that fails is
        // tried again after more passwords are added.
        if (passwordMatches(digest, password)) {
            unlocked_.insert(digest);
            return true;
        }
    }
    return false;
}

} // namespace db
