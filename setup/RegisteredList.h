#pragma once
// The record of registered controls: one full path a line, each path once.

#include <QString>
#include <QStringList>

namespace setup {

class RegisteredList final {
public:
    explicit RegisteredList(QString path) : path_(std::move(path)) {}

    // Adds the paths not listed yet, in one atomic write; false when the list cannot be read
    // or written, and then it is left as it was.
    bool add(const QStringList &paths) const;

private:
    QString path_;
};

} // namespace setup
