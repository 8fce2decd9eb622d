/*
 * Holds the listeners attached to it and passes each notify() on to every one; a listener is
 * attached only once.
 */
#include "platform/db/ChangeNotifier.h"

#include "platform/db/ChangeListener.h"

#include <algorithm>

namespace db {

ChangeNotifier::~ChangeNotifier()
{
    // Each listener forgets this notifier, so it does not detach from it later.
    for (ChangeListener *listener : listeners_)
        listener->forget(this);
}

void ChangeNotifier::notify()
{
    for (ChangeListener *listener : listeners_)
        listener->changed();
}

void ChangeNotifier::attach(ChangeListener *listener)
{
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void ChangeNotifier::detach(ChangeListener *listener) { std::erase(listeners_, listener); }

} // namespace db
