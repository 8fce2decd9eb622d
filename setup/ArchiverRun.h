#pragma once
// The outside archiver as one process of ours: started with an argument list, its input
// closed, watched without blocking and ended by its own handle.

#include <QElapsedTimer>
#include <QProcess>
#include <chrono>

namespace setup {

class ArchiverRun final {
public:
    enum class State { Running, Ended, NotStarted, Overran };

    explicit ArchiverRun(std::chrono::milliseconds bound) : bound_(bound) {}
    ~ArchiverRun() { stop(); }
    ArchiverRun(const ArchiverRun &) = delete;
    ArchiverRun &operator=(const ArchiverRun &) = delete;

    void start(const QString &program, const QStringList &arguments, const QString &folder);
    // Overran when it outlived the bound (it is then ended); its exit status is not looked at.
    State poll();
    void stop();

private:
    QProcess process_;
    QElapsedTimer started_;
    std::chrono::milliseconds bound_;
    bool overran_ = false;
};

} // namespace setup
