#pragma once
// Waiting in tests: the event loop runs (timers, sockets, the controls' events) until
// a condition holds or the time is up.

#include <functional>

namespace support {

// True as soon as `condition` holds; false when `timeoutMs` passed first.
bool waitFor(const std::function<bool()> &condition, int timeoutMs = 5000);
// Runs the event loop for `ms`, e.g. to see that nothing more happens.
void processEventsFor(int ms);

} // namespace support
