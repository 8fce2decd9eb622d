#pragma once
// The fields of the file list _List.db and the orders its page offers.

#include <QString>

namespace collect {

inline const QString kFullPathField = QStringLiteral("フルパス名");
inline const QString kFileNameField = QStringLiteral("ファイル名");
inline const QString kSizeField = QStringLiteral("サイズ");
inline const QString kCreatedField = QStringLiteral("作成日");
inline const QString kListedField = QStringLiteral("探索日");

// The index that an item of the order choices selects: 0 作成日, 1 サイズ, 2 the primary key
// (フルパス名), 3 ファイル名; any other item the primary key.
inline QString FileListIndexName(int item)
{
    switch (item) {
    case 0: return kCreatedField;
    case 1: return kSizeField;
    case 3: return kFileNameField;
    default: return QString();
    }
}

} // namespace collect
