#pragma once
// The web view's address history: each address once, in the order it was first requested,
// with the current entry. Back and forward only name a neighbour; the entry becomes current
// when the viewer requests that address, as for any address already listed.

#include <QString>
#include <QStringList>

#include <optional>

namespace collect {

class UrlHistory final {
public:
    // A listed address only becomes current. A new one is appended as current, after
    // dropping the current entry and all after it when the current one is not the last.
    void Visit(const QString &address);

    std::optional<QString> Previous() const;
    std::optional<QString> Next() const;
    bool CanGoBack() const { return FUrlHistoryIndex > 0; }
    bool CanGoForward() const { return FUrlHistoryIndex >= 0 && FUrlHistoryIndex < FUrlHistory.size() - 1; }

    const QStringList &Entries() const { return FUrlHistory; }
    // -1 while the history is empty.
    qsizetype Index() const { return FUrlHistoryIndex; }

private:
    QStringList FUrlHistory;
    qsizetype FUrlHistoryIndex = -1;
};

} // namespace collect
