#pragma once
// Every failure of the picture layer: a missing, unreadable, unsupported, corrupt or truncated
// picture. The message names what went wrong and where the bytes came from.

#include <QString>
#include <stdexcept>

namespace picture {

class PictureError final : public std::runtime_error {
public:
    PictureError(const QString &reason, const QString &origin)
        : PictureError(reason + QStringLiteral(": ") + origin) {}
    const QString &message() const { return message_; }

private:
    explicit PictureError(const QString &message)
        : std::runtime_error(message.toStdString()), message_(message) {}

    QString message_;
};

} // namespace picture
