/*
 * Converts between item attribute letters and field types in both directions, comparing the letter
 * text exactly; the two mappings are fixed and share nothing.
 */
#include "database/model/FieldLetters.h"

namespace database {

QString LetterOfFieldType(db::FieldType type)
{
    switch (type) {
    case db::FieldType::String: return QStringLiteral("A");
    case db::FieldType::Integer: return QStringLiteral("S");
    case db::FieldType::DateTime: return QStringLiteral("D");
    case db::FieldType::Memo: return QStringLiteral("M");
    default: return {};
    }
}

std::optional<db::FieldType> FieldTypeOfLetter(const QString &letter)
{
    if (letter == u"A")
        return db::FieldType::String;
    if (letter == u"S")
        return db::FieldType::Integer;
    if (letter == u"D")
        return db::FieldType::Date;
    if (letter == u"M")
        return db::FieldType::Memo;
    // Lower-case letters, longer text and the empty letter all end here.
    return std::nullopt;
}

} // namespace database
