#pragma once
// A temporary HOME with its own XDG folders, so no test touches a real user's files.

#include <QString>
#include <QTemporaryDir>

namespace support {

class TempHome final {
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome &) = delete;
    TempHome &operator=(const TempHome &) = delete;

    QString path() const { return dir_.path(); }

    // The folder of the current suite's home (valid while main() runs).
    static QString current();

private:
    QTemporaryDir dir_;
};

// A fresh empty folder below the suite's home, removed with the object (names that are not
// UTF-8 too).
class ScratchDir final {
public:
    ScratchDir();
    ~ScratchDir();
    QString path() const { return dir_.path(); }
    QString file(const QString &name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};

} // namespace support
