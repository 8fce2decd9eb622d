#pragma once
// The fields of the crawl tables _Link.db, _LinkIMG.db and _host.

#include <QString>

namespace collect {

inline const QString kNoField = QStringLiteral("No");
inline const QString kUrlField = QStringLiteral("URL");
inline const QString kHostField = QStringLiteral("Host");
inline const QString kDateField = QStringLiteral("Date");
inline const QString kModeField = QStringLiteral("Mode");
inline const QString kCommentField = QStringLiteral("Comment");
inline const QString kLinkField = QStringLiteral("Link");
inline const QString kLevelField = QStringLiteral("Level");
inline const QString kImageField = QStringLiteral("Image");

} // namespace collect
