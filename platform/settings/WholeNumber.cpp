/*
 * Parses an optional sign, an optional "$" or "0x" prefix and digits into an int, building the
 * magnitude in qint64 and stopping as soon as it passes the range of int.
 */
#include "platform/settings/WholeNumber.h"

#include <limits>

namespace settings {
namespace {

// -1 marks a character that is not a digit in the base; letters count only in base 16, in either
// case.
int digitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (base == 16 && u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (base == 16 && u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

} // namespace

std::optional<int> WholeNumber(QStringView text)
{
    bool negative = false;
    // One sign at most: "--1" fails later, as "-" is no digit.
    if (text.startsWith(u'+') || text.startsWith(u'-')) {
        negative = text.startsWith(u'-');
        text = text.sliced(1);
    }
    int base = 10;
    // The prefix comes after the sign, so "-$1F" gives -31 and "$-1F" fails.
    if (text.startsWith(u'$')) {
        base = 16;
        text = text.sliced(1);
    } else if (text.startsWith(u"0x", Qt::CaseInsensitive)) {
        base = 16;
        text = text.sliced(2);
    }
    // A sign or prefix with no digits after it, or the empty text, is no number.
    if (text.isEmpty())
        return std::nullopt;
    // The negative limit is 2147483648, so "-2147483648" fits while "2147483648" does not;
    // checking after each digit keeps the magnitude far inside qint64.
    const qint64 limit = negative ? -qint64(std::numeric_limits<int>::min())
                                  : qint64(std::numeric_limits<int>::max());
    qint64 magnitude = 0;
    for (const QChar c : text) {
        const int digit = digitValue(c, base);
        if (digit < 0)
            return std::nullopt;
        magnitude = magnitude * base + digit;
        if (magnitude > limit)
            return std::nullopt;
    }
    return int(negative ? -magnitude : magnitude);
}

} // namespace settings
