#pragma once
// What the search page asks for, as plain values: four keyword slots, how the used ones
// combine, and the order of the hits. SearchStatement turns them into SQL.

#include "database/model/PhotoTables.h"

#include <QString>
#include <array>

namespace database {

// One keyword slot: the field chosen for it (empty while none is) and the keyword typed, taken
// as it is, spaces included.
struct KeywordCondition {
    QString field;
    QString keyword;

    bool used() const { return !field.isEmpty() && !keyword.isEmpty(); }
};

enum class Junction { And, Or };

struct SearchConditions {
    static constexpr int kSlots = 4;

    std::array<KeywordCondition, kSlots> keywords;
    Junction junction = Junction::And;
    QString orderField = kSerialField;
    bool ascending = true;
};

} // namespace database
