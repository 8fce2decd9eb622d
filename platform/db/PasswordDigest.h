#pragma once
// Passwords are kept only as salted digests (yescrypt through libcrypt, a fresh
// salt each time). A stored value without the digest form is a legacy clear-text
// password and matches when it equals the typed text.

#include <QString>

namespace db {

// The empty text for an empty password; else the digest text "$y$...".
QString digestPassword(const QString &password);

bool isPasswordDigest(const QString &stored);

// Compares in constant time; asked only of a non-empty stored value.
bool passwordMatches(const QString &stored, const QString &typed);

} // namespace db
