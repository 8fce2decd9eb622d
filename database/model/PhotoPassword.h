#pragma once
// A photo database's password as its catalogue row keeps it: the empty text for none, else a
// salted digest (a fresh salt each time), never the password's text. An older catalogue may
// hold a password as plain text; it matches when it equals the typed text, and is then
// replaced by its digest (TDM::CataloguePasswordMatches).

#include "platform/db/PasswordDigest.h"

#include <QString>

namespace database {

inline QString DigestPassword(const QString &password) { return db::digestPassword(password); }

// Asked only of a non-empty stored value; compares in constant time.
inline bool PasswordMatches(const QString &stored, const QString &typed)
{
    return db::passwordMatches(stored, typed);
}

inline bool IsLegacyPassword(const QString &stored)
{
    return !stored.isEmpty() && !db::isPasswordDigest(stored);
}

} // namespace database
