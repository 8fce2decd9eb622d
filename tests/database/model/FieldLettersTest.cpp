/*
 * Checks the mapping between item letters and field types in both directions. Only the four
 * uppercase letters create a type; lowercase, empty, two-letter and unknown letters create none.
 * Reading a type back gives a letter only for String, Integer, DateTime and Memo.
 */
#include "database/model/FieldLetters.h"

#include <gtest/gtest.h>

using namespace database;
using db::FieldType;

TEST(FieldLetters, LettersCreateTypesAndTypesReadBackLetters)
{
    const struct {
        const char *letter;
        std::optional<FieldType> creates;
    } letters[] = {
        {"A", FieldType::String}, {"S", FieldType::Integer}, {"D", FieldType::Date},
        {"M", FieldType::Memo},   {"a", std::nullopt},       {"s", std::nullopt},
        {"", std::nullopt},       {"AS", std::nullopt},      {"B", std::nullopt},
    };
    for (const auto &c : letters) {
        SCOPED_TRACE(c.letter);
        EXPECT_EQ(FieldTypeOfLetter(QString::fromUtf8(c.letter)), c.creates);
    }

    const struct {
        FieldType type;
        const char *letter;
    } types[] = {
        {FieldType::String, "A"},   {FieldType::Integer, "S"}, {FieldType::DateTime, "D"},
        {FieldType::Memo, "M"},     {FieldType::Date, ""},     {FieldType::SmallInt, ""},
        {FieldType::AutoInc, ""},   {FieldType::Float, ""},    {FieldType::Boolean, ""},
        {FieldType::Time, ""},      {FieldType::Blob, ""},     {FieldType::Graphic, ""},
    };
    // Date reads back as no letter even though "D" creates Date, because "D" is read back from
    // DateTime. A Date field therefore does not round-trip through its letter.
    for (const auto &c : types) {
        SCOPED_TRACE(db::fieldTypeName(c.type).toStdString());
        EXPECT_EQ(LetterOfFieldType(c.type), QString::fromUtf8(c.letter));
    }
}
