#pragma once
// Where a dataset or a database tells of its changes: a cursor that moved or
// changed state, a write to the file. Telling is cheap and synchronous; each
// listener turns the changes of one event-loop turn into one update of its own.

#include <vector>

namespace db {

class ChangeListener;

class ChangeNotifier final {
public:
    ChangeNotifier() = default;
    ~ChangeNotifier();
    ChangeNotifier(const ChangeNotifier &) = delete;
    ChangeNotifier &operator=(const ChangeNotifier &) = delete;

    void notify();

private:
    friend class ChangeListener;
    void attach(ChangeListener *listener);
    void detach(ChangeListener *listener);

    std::vector<ChangeListener *> listeners_;
};

} // namespace db
