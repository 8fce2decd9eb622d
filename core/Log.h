#pragma once
// Where the program's progress and error lines go (the main window's two log
// memos); classes that report take a Log& instead of reaching the window.

#include <QString>

namespace core {

class Log {
public:
    virtual ~Log() = default;
    virtual void LogNormal(const QString &text) = 0;
    virtual void LogError(const QString &text) = 0;
};

} // namespace core
