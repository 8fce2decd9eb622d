#pragma once
// The engine's failures: every one is a DatabaseError carrying the engine's
// message; a post that would duplicate a unique key is a KeyViolation.

#include <QString>
#include <stdexcept>

namespace db {

class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const QString &message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString &message() const { return message_; }

private:
    QString message_;
};

class KeyViolation final : public DatabaseError {
public:
    using DatabaseError::DatabaseError;
};

} // namespace db
