/*
 * Collapses any number of change notifications into one queued call of update_. The call is
 * delivered through receiver_, so a listener destroyed first takes its pending call with it.
 * Listener and notifiers keep each other's lists, so either side can end first.
 */
#include "platform/db/ChangeListener.h"

#include "platform/db/ChangeNotifier.h"

#include <algorithm>

namespace db {

ChangeListener::ChangeListener(std::function<void()> update) : update_(std::move(update)) {}

ChangeListener::~ChangeListener()
{
    // Removes this listener from each notifier, so no notifier calls changed() on it after it is
    // gone.
    for (ChangeNotifier *notifier : watched_)
        notifier->detach(this);
}

void ChangeListener::watch(ChangeNotifier &notifier)
{
    if (std::find(watched_.begin(), watched_.end(), &notifier) != watched_.end())
        return;
    watched_.push_back(&notifier);
    notifier.attach(this);
}

void ChangeListener::forget(ChangeNotifier *notifier) { std::erase(watched_, notifier); }

void ChangeListener::changed()
{
    // Further changes before the queued call runs are absorbed into it.
    if (queued_)
        return;
    queued_ = true;
    QMetaObject::invokeMethod(
        &receiver_,
        [this] {
            // Cleared before update_ runs, so changes that update_ itself causes queue another
            // call.
            queued_ = false;
            update_();
        },
        Qt::QueuedConnection);
}

} // namespace db
