/*
 * Keeps the address list and its current index in step: Visit moves to a listed address or appends
 * a new one, while Previous and Next only read a neighbour.
 */
#include "collect/web/UrlHistory.h"

namespace collect {

void UrlHistory::Visit(const QString &address)
{
    if (const qsizetype at = FUrlHistory.indexOf(address); at >= 0) {
        FUrlHistoryIndex = at;
        return;
    }
    // At b in [a, b, c], visiting d leaves [a, d] with d current.
    if (CanGoForward())
        FUrlHistory.erase(FUrlHistory.begin() + FUrlHistoryIndex, FUrlHistory.end());
    FUrlHistory.append(address);
    FUrlHistoryIndex = FUrlHistory.size() - 1;
}

std::optional<QString> UrlHistory::Previous() const
{
    if (!CanGoBack())
        return std::nullopt;
    return FUrlHistory.at(FUrlHistoryIndex - 1);
}

std::optional<QString> UrlHistory::Next() const
{
    if (!CanGoForward())
        return std::nullopt;
    return FUrlHistory.at(FUrlHistoryIndex + 1);
}

} // namespace collect
