#pragma once
// Puts a dataset's cursor on the row at a given place of its order (0-based) by the cheapest
// way it knows: steps from where it left the cursor, steps from either end, or a table's own
// seek to a row number. It also tells which row the cursor stands on after code elsewhere
// moved it.

#include "platform/db/Dataset.h"

#include <QVariant>
#include <vector>

namespace db {
class Table;
} // namespace db

namespace dataui {

// The values that tell one row from another (every field but pictures and binaries).
using RowIdentity = std::vector<QVariant>;

class CursorNavigator final {
public:
    explicit CursorNavigator(db::Dataset &dataset);

    // Takes the dataset as it is now: its row count and the fields that tell its rows apart;
    // where the cursor stands is unknown until locate().
    void restart();
    int count() const { return count_; }
    // The row the cursor was left on, -1 when unknown.
    int position() const { return position_; }
    void forget() { position_ = -1; }

    void moveTo(int row);
    // One row on; false at the end.
    bool next();

    RowIdentity identity();
    // The row whose values are `wanted`, the cursor's own row as a rule; the cursor ends on
    // it. -1 (and the cursor on the first row) when no row has them.
    int locate(const RowIdentity &wanted);

private:
    enum class Route { Here, First, Last, Seek };
    Route cheapestRoute(int row) const;

    db::Dataset &dataset_;
    db::Table *table_; // the dataset when it is a table
    std::vector<int> identityFields_;
    int count_ = 0;
    int position_ = -1;
};

} // namespace dataui
