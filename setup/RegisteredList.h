#pragma once
// The record of registered controls: one full path a line, each path once.

#include "setup/Reason.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace setup {

class RegisteredList final {
public:
    explicit RegisteredList(QString path) : path_(std::move(path)) {}

    // Adds the paths not listed yet, in one atomic write. When the list cannot be read or
    // written it is left as it was, and the reason comes back.
    std::optional<Reason> add(const QStringList &paths) const;

private:
    QString path_;
};

} // namespace setup
