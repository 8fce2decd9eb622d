/*
 * Converts an edit's text to an int. It strips one leading sign, then a "$", "0x" or "0X" prefix
 * that switches the base to 16, and passes the rest to std::from_chars, which must consume all of
 * it.
 */
#include "collect/WholeNumber.h"

#include <QByteArray>

#include <charconv>
#include <limits>
#include <string_view>

namespace collect {

std::optional<int> WholeNumber(QStringView text)
{
    // A character outside Latin-1 turns into "?", which is never a digit.
    const QByteArray bytes = text.toLatin1();
    std::string_view rest(bytes.constData(), size_t(bytes.size()));
    const bool negative = rest.starts_with('-');
    if (negative || rest.starts_with('+'))
        rest.remove_prefix(1);
    int base = 10;
    if (rest.starts_with('$')) {
        base = 16;
        rest.remove_prefix(1);
    } else if (rest.starts_with("0x") || rest.starts_with("0X")) {
        base = 16;
        rest.remove_prefix(2);
    }
    // from_chars would take a second sign.
    if (rest.empty() || rest.front() == '-' || rest.front() == '+')
        return std::nullopt;
    long long magnitude = 0;
    const char *end = rest.data() + rest.size();
    const auto [stop, error] = std::from_chars(rest.data(), end, magnitude, base);
    if (error != std::errc{} || stop != end)
        return std::nullopt;
    // The magnitude is parsed as long long, so the lowest int still passes. For example,
    // "-2147483648" gives a magnitude of 2147483648 and a value of INT_MIN, which is accepted,
    // while "2147483648" is refused by the range check below.
    const long long value = negative ? -magnitude : magnitude;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(value);
}

} // namespace collect
