#pragma once
// Files the program reads from its installed data folder rather than from the user's data.

#include <QString>

inline const QString kHelpFileName = QStringLiteral("Lumadex.html");
inline const QString kAnimationFileName = QStringLiteral("cool.avi");

// The path of an installed file of the program, or empty when it is not installed.
QString installedFile(const QString &name);
