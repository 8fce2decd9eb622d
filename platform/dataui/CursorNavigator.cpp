/*
 * Tracks a dataset's row count and the cursor's last known row, and reaches a row by the route
 * with the lowest cost in forward steps. restart must run first: it sets the position to unknown
 * and gathers the non-blob field indexes that identity reads. locate compares those values against
 * the rows. moveTo and next set position_ from the steps MoveBy reports.
 */
#include "platform/dataui/CursorNavigator.h"

#include "platform/db/Table.h"

#include <algorithm>
#include <climits>

namespace dataui {
namespace {

// Costs in forward steps: a step back is a seek of its own, while forward steps come from the
// rows a table reads ahead; shorter walks are taken instead of a seek through the index.
constexpr int kBackStepCost = 4;
constexpr int kSeekCost = 256;

int walkCost(int from, int to)
{
    // From 10 to 7 costs 3 * 4 = 12; from 7 to 10 costs 3.
    return to >= from ? to - from : (from - to) * kBackStepCost;
}

} // namespace

CursorNavigator::CursorNavigator(db::Dataset &dataset)
    : dataset_(dataset), table_(dynamic_cast<db::Table *>(&dataset)) {}

void CursorNavigator::restart()
{
    position_ = -1;
    identityFields_.clear();
    // An inactive dataset counts as empty, so no identity fields are gathered.
    count_ = dataset_.Active() ? dataset_.RecordCount() : 0;
    if (count_ == 0)
        return;
    for (int f = 0; f < dataset_.FieldCount(); ++f)
        if (!db::isBlobType(dataset_.fieldDef(f).type))
            identityFields_.push_back(f);
}

CursorNavigator::Route CursorNavigator::cheapestRoute(int row) const
{
    // Jumping to either end costs one step. Example: count 1000 with position unknown, row 900:
    // First 901, Last 1 + 99 * 4 = 397, Seek 256, so Seek wins; for row 990, Last costs 1 + 9 * 4
    // = 37.
    const std::pair<int, Route> routes[] = {
        {position_ < 0 ? INT_MAX : walkCost(position_, row), Route::Here},
        {1 + row, Route::First},
        {1 + walkCost(count_ - 1, row), Route::Last},
        {table_ ? kSeekCost : INT_MAX, Route::Seek},
    };
    // On equal cost the earlier entry wins: Here, then First, Last, Seek.
    return std::min_element(std::begin(routes), std::end(routes),
                            [](const auto &a, const auto &b) { return a.first < b.first; })
        ->second;
}

void CursorNavigator::moveTo(int row)
{
    if (count_ == 0)
        return;
    // A row past either end is taken as that end.
    row = std::clamp(row, 0, count_ - 1);
    if (row == position_)
        return;
    switch (cheapestRoute(row)) {
    case Route::Here:
        // MoveBy reports the steps actually taken, so a short move still leaves position_ true.
        position_ += dataset_.MoveBy(row - position_);
        return;
    case Route::First:
        dataset_.First();
        position_ = dataset_.MoveBy(row);
        return;
    case Route::Last:
        dataset_.Last();
        position_ = count_ - 1 + dataset_.MoveBy(row - (count_ - 1));
        return;
    case Route::Seek:
        // A failed seek leaves the position unknown.
        position_ = table_->MoveToRow(row) ? row : -1;
        return;
    }
}

bool CursorNavigator::next()
{
    if (position_ < 0 || dataset_.MoveBy(1) != 1)
        return false;
    ++position_;
    return true;
}

RowIdentity CursorNavigator::identity()
{
    RowIdentity values;
    values.reserve(identityFields_.size());
    for (int f : identityFields_)
        values.push_back(dataset_.Fields(f).Value());
    return values;
}

int CursorNavigator::locate(const RowIdentity &wanted)
{
    if (count_ == 0)
        return position_ = -1;
    // A table whose current row already matches is read by its row number instead of being
    // scanned.
    if (table_ && identity() == wanted)
        return position_ = std::clamp(table_->RowNumber(), 0, count_ - 1);
    dataset_.First();
    for (position_ = 0;; ++position_) {
        if (identity() == wanted)
            return position_;
        if (dataset_.MoveBy(1) != 1)
            break;
    }
    // No row matched, so the scan's stop at the last row is replaced by the first row.
    dataset_.First();
    position_ = 0;
    return -1;
}

} // namespace dataui
