#pragma once
// The attribute letters of user fields: the letter of an item fixes the type of the field it
// creates, and an existing field's type gives back a letter. The two directions differ for
// "D": it creates a date field, and only a date-and-time field reads back as "D".

#include "platform/db/TableDef.h"

#include <QString>
#include <optional>

namespace database {

// "A", "S", "D" or "M"; the empty letter for every other type.
QString LetterOfFieldType(db::FieldType type);

// The type an item's letter creates; none for any other letter (letter case counts).
std::optional<db::FieldType> FieldTypeOfLetter(const QString &letter);

} // namespace database
