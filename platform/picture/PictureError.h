#pragma once
// Every failure of the picture layer: a missing, unreadable, unsupported, corrupt or truncated
// picture. The message names what went wrong and where the bytes came from.

#include <QString>
#include <stdexcept>

namespace picture {

class PictureError final : public std::runtime_error {
public:
    PictureError(const QString &reason, const QString &origin)
        : std::runtime_error((reason + QStringLiteral(": ") + origin).toStdString()),
          reason_(reason), origin_(origin), message_(reason + QStringLiteral(": ") + origin) {}
    const QString &message() const { return message_; }
    // What went wrong, and the path or name of what it happened to.
    const QString &reason() const { return reason_; }
    const QString &origin() const { return origin_; }

private:
    QString reason_;
    QString origin_;
    QString message_;
};

} // namespace picture
