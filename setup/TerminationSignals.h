#pragma once
// SIGTERM and SIGHUP as a Qt signal on the event loop: the handler only writes to a pipe,
// which a socket notifier reads, so the program ends on the same road as closing its window.

#include <QObject>

class QSocketNotifier;

namespace setup {

class TerminationSignals final : public QObject {
    Q_OBJECT

public:
    // One at a time: it takes over both signals' handlers until it is destroyed.
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

signals:
    void received();

private:
    void drain();

    int pipe_[2] = {-1, -1};
    QSocketNotifier *notifier_ = nullptr;
};

} // namespace setup
