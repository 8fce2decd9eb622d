#pragma once
// The program's integer conversion, for stored values and typed texts alike: an optional sign,
// then decimal digits, or "$", "0x" or "0X" and hexadecimal digits, and nothing else (no
// blanks, not the empty text).

#include <QStringView>

#include <optional>

namespace settings {

// Nothing when `text` is no whole number or lies outside the range of int.
std::optional<int> WholeNumber(QStringView text);

} // namespace settings
