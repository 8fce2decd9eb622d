/*
 * Stores passwords as libcrypt digests and checks typed passwords against them. digestPassword
 * asks crypt_gensalt_rn for a fresh setting with the kPrefix method and hashes the password with
 * it. passwordMatches recomputes the digest of the typed text, using the stored digest itself as
 * the setting, since that carries the salt. A stored value without the prefix is compared as plain
 * text.
 */
#include "platform/db/PasswordDigest.h"

#include "platform/db/DatabaseError.h"

#include <crypt.h>
#include <memory>

namespace db {
namespace {

constexpr char kPrefix[] = "$y$";

// Takes the same time whatever the content of equal-length inputs, since every byte is ORed into
// diff instead of stopping at the first mismatch.
bool constantTimeEquals(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

QByteArray cryptText(const QByteArray &phrase, const QByteArray &setting)
{
    // crypt_data is kept on the heap instead of the stack.
    auto data = std::make_unique<crypt_data>();
    const char *out = crypt_r(phrase.constData(), setting.constData(), data.get());
    // libcrypt reports failure with a null pointer or an output starting with '*'. Either case
    // becomes an empty result, which callers treat as failure.
    if (!out || out[0] == '*')
        return {};
    return QByteArray(out);
}

} // namespace

QString digestPassword(const QString &password)
{
    if (password.isEmpty())
        return {};
    // A null entropy source asks libcrypt for the system's random bytes.
    char setting[CRYPT_GENSALT_OUTPUT_SIZE];
    if (!crypt_gensalt_rn(kPrefix, 0, nullptr, 0, setting, sizeof setting))
        throw DatabaseError(QStringLiteral("Cannot create a password salt"));
    const QByteArray digest = cryptText(password.toUtf8(), setting);
    if (digest.isEmpty())
        throw DatabaseError(QStringLiteral("Cannot digest the password"));
    return QString::fromLatin1(digest);
}

bool isPasswordDigest(const QString &stored)
{
    return stored.startsWith(QLatin1String(kPrefix));
}

bool passwordMatches(const QString &stored, const QString &typed)
{
    if (!isPasswordDigest(stored))
        return constantTimeEquals(stored.toUtf8(), typed.toUtf8());
    const QByteArray expected = stored.toLatin1();
    // Passing the stored digest as the setting makes crypt_r reuse its method and salt, so the
    // right password reproduces it byte for byte.
    const QByteArray actual = cryptText(typed.toUtf8(), expected);
    return !actual.isEmpty() && constantTimeEquals(actual, expected);
}

} // namespace db
