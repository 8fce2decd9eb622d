#pragma once
// What the picture browser shows of one folder: its subfolders and the files its mask takes,
// each sorted by name without case, read in one pass over the folder. Names are in the text
// form that turns back into the file's own bytes (core/NativePath.h), so a name in any
// encoding is opened by what the list shows. Nothing here changes the process's current
// folder: the browser keeps its folder as its own state and names files by full path.

#include "database/model/FileMask.h"

#include <QString>
#include <QStringList>

namespace database {

struct FolderListing {
    QStringList folders;
    QStringList files;
    // Why the folder could not be read (an errno value); 0 when it was.
    int error = 0;
};

FolderListing ReadPictureFolder(const QString &folder, const FileMask &mask);

// The folder and its ancestors, from the root down: "/a/b" gives "/", "/a", "/a/b".
QStringList FolderChain(const QString &folder);

// A file of a folder by its full path, "/" added only where the folder lacks it.
QString PathInFolder(const QString &folder, const QString &name);

// Where Enter in the file list's name edit leads. The text, taken in the browser's folder
// unless it begins with "/", names a folder (the browser moves there), a mask, with or without
// a folder before it (the mask applies there), or a file (it is selected). A text that leads
// nowhere gives the folder and mask unchanged and no file.
struct NameEditTarget {
    QString folder;
    QString mask;
    QString file; // the name to select; empty: none
};
NameEditTarget ResolveNameEdit(const QString &text, const QString &folder, const QString &mask);

} // namespace database
