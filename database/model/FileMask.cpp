/*
 * Tests file names against a ";"-separated mask: the constructor trims and keeps its patterns
 * once, and matches tries each one in turn with a wildcard matcher that folds only ASCII capitals;
 * an empty list means every name.
 */
#include "database/model/FileMask.h"

namespace database {
namespace {

char16_t folded(QChar c)
{
    const char16_t u = c.unicode();
    return u >= u'A' && u <= u'Z' ? char16_t(u - u'A' + u'a') : u;
}

bool matchesPattern(QStringView pattern, QStringView name)
{
    // Greedy with one backtrack point: the last "*" seen.
    qsizetype p = 0, n = 0, star = -1, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            star = p++;
            resume = n;
        } else if (p < pattern.size() && (pattern[p] == u'?' || folded(pattern[p]) == folded(name[n]))) {
            ++p;
            ++n;
        } else if (star >= 0) {
            // After a mismatch, the last "*" takes one more character and matching resumes just
            // after it: "*.jpg" against "a.b.jpg" grows the star to "a.b" before ".jpg" matches.
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

} // namespace

FileMask::FileMask(const QString &text) : text_(text)
{
    for (const QString &pattern : text.split(u';', Qt::SkipEmptyParts)) {
        const QString trimmed = pattern.trimmed();
        // A catch-all anywhere in the mask discards the patterns kept so far and stops, so
        // "*.jpg;*" takes every name.
        if (trimmed == u"*.*" || trimmed == u"*") {
            patterns_.clear();
            return;
        }
        if (!trimmed.isEmpty())
            patterns_ << trimmed;
    }
}

bool FileMask::matches(QStringView name) const
{
    if (patterns_.isEmpty())
        return true;
    for (const QString &pattern : patterns_) {
        if (matchesPattern(pattern, name))
            return true;
    }
    return false;
}

bool HasWildcard(QStringView text) { return text.contains(u'*') || text.contains(u'?'); }

} // namespace database
