#pragma once
// core: what several subsystems share (list row states, the mark column, log
// sinks, on/off settings). Uses the platform layers only.

#include <QString>
#include <array>

namespace core {

// State of a row of the page and picture address lists, stored in Mode with
// its word in Comment.
enum LinkMode : int {
    mdNotVisited = 0,
    mdStarted = 1,
    mdError = 2,
    mdEnded = 3,
    mdRegistered = 4,
};

using ModeWords = std::array<QString, 5>;

// The status words of the five modes, in mode order.
inline ModeWords standardModeWords()
{
    return {QStringLiteral("----"), QStringLiteral("開始"), QStringLiteral("エラー"),
            QStringLiteral("終了"), QStringLiteral("登録済")};
}

// The mark column 印 of the file list and the picture address list.
inline const QString kMark = QStringLiteral("〆");
inline const QString kMarkField = QStringLiteral("印");

} // namespace core
