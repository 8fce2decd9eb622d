#pragma once
// Names in a folder as the setup steps look them up: the exact name first, else the single
// entry equal to it without case. Names are the bytes the folder holds, so one that is not
// UTF-8 is found as it is.

#include "setup/Reason.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace setup {

class FolderEntry final {
public:
    enum class Result { Found, Missing, Ambiguous };

    static FolderEntry find(const QString &folder, const QString &name);
    static FolderEntry findBytes(const QString &folder, const QByteArray &name);

    Result result() const { return result_; }
    bool found() const { return result_ == Result::Found; }
    // Why the name was not found (Missing or NotUnique); nothing when it was.
    std::optional<Reason> failure() const;
    // The entry's full path when found, else the path of the exact name.
    const QByteArray &nativePath() const { return path_; }
    // As text, for the names the steps give (a name that is not UTF-8 does not come back whole).
    QString path() const;

private:
    FolderEntry(Result result, QByteArray path) : result_(result), path_(std::move(path)) {}

    Result result_;
    QByteArray path_;
};

// The names of the folder's entries, "." and ".." left out; none when it cannot be read.
QList<QByteArray> entryNames(const QString &folder);

// Whether two names are one without case: as text when both are UTF-8, else byte for byte
// with only the ASCII letters folded.
bool sameNameWithoutCase(const QByteArray &one, const QByteArray &other);

} // namespace setup
