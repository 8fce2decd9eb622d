#pragma once
// The integer conversion of the settings window's edits: an optional sign, then decimal digits,
// or "$" / "0x" and hexadecimal digits, nothing else (no blanks, not the empty text).

#include <QStringView>

#include <optional>

namespace collect {

// Nothing when `text` is no whole number or lies outside the range of int.
std::optional<int> WholeNumber(QStringView text);

} // namespace collect
