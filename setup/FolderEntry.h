#pragma once
// Names in a folder as the setup steps look them up: the exact name first, else the single
// entry equal to it without case.

#include <QString>

namespace setup {

class FolderEntry final {
public:
    enum class Result { Found, Missing, Ambiguous };

    static FolderEntry find(const QString &folder, const QString &name);

    Result result() const { return result_; }
    bool found() const { return result_ == Result::Found; }
    // The entry's full path when found, else the path of the exact name.
    const QString &path() const { return path_; }

private:
    FolderEntry(Result result, QString path) : result_(result), path_(std::move(path)) {}

    Result result_;
    QString path_;
};

} // namespace setup
