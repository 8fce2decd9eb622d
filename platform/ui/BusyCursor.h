#pragma once
// The busy cursor for the length of a step that makes the user wait: set on construction,
// restored on every way out of the scope, an exception included.

namespace ui {

class BusyCursor final {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

} // namespace ui
