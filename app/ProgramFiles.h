#pragma once
// Files the program reads from its data folder rather than from the user's data.

#include <QString>

inline const QString kHelpContentsPage = QStringLiteral("help/index.html");
inline const QString kHelpKeywordsPage = QStringLiteral("help/keywords.html");
inline const QString kAnimationFileName = QStringLiteral("cool.gif");

// The installed data folder, share/lumadex beside the program's bin folder; when the program
// runs from its build tree, which has none, the source tree's data folder.
QString ProgramDataFolder();

// The path of `name` in the data folder, whether or not the file is there.
QString ProgramFile(const QString &name);
