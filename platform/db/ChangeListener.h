#pragma once
// Hears the change notifiers it watches and calls its update once in the next
// turn of the event loop, however many changes that turn brought. Nothing runs
// while nothing changes. Watched notifiers and the listener may end in either
// order.

#include <QObject>
#include <functional>
#include <vector>

namespace db {

class ChangeNotifier;

class ChangeListener final {
public:
    explicit ChangeListener(std::function<void()> update);
    ~ChangeListener();
    ChangeListener(const ChangeListener &) = delete;
    ChangeListener &operator=(const ChangeListener &) = delete;

    void watch(ChangeNotifier &notifier);
    // Asks for the update in the next turn, as a change of a watched notifier does.
    void changed();

private:
    friend class ChangeNotifier;
    void forget(ChangeNotifier *notifier);

    std::function<void()> update_;
    std::vector<ChangeNotifier *> watched_;
    // The queued update goes to this object, so it is dropped with the listener.
    QObject receiver_;
    bool queued_ = false;
};

} // namespace db
