#pragma once
// The folder scan: the picture files of a folder and all its sub-folders into the file list,
// depth-first in the order the file system gives the entries, with the run counters and the
// result on the status bar. Also the road by which a stored picture file is listed.
//
// The scan runs to its end inside the run's timer tick and takes no user input meanwhile; the
// stop request is the stop button's idle image, which it looks at before each sub-folder.

#include <QByteArray>
#include <QString>

#include <array>
#include <functional>

namespace db {
class Database;

}

namespace collect {

class CollectOptions;
class RunFrame;
struct RunState;
class TDM3;

class FolderScan final {
public:
    // The index name the file list is shown in.
    using ListOrder = std::function<QString()>;

    // Everything given must outlive the scan.
    // `database` is the file of the file list.
    FolderScan(RunFrame &frame, TDM3 &dm3, db::Database &database, const CollectOptions &options,
               ListOrder listOrder, RunState &run);

    void RunFolderScan();
    // Only when results are cleared each time: the file list emptied (if saving to the
    // database is on) and its order set again.
    void ResetListsForRun();
    void ScanFolder();
    // Appends one file, `path` relative to FScanBase; false when the row was not appended (the
    // path is already listed, too long for the list, or refused by the table). Throws
    // std::system_error when the file cannot be reached.
    bool AddFileToList(const QString &path);

    // The folder prefix of the scan; every path handed to AddFileToList is relative to it.
    // A caller listing a file by its full path empties it first.
    QString FScanBase;

private:
    // `folder` is relative to FScanBase: empty, or ending in "/".
    void ScanFolderLevel(const QByteArray &folder);
    bool accepted(const QByteArray &name) const;
    bool stopped();

    RunFrame &frame_;
    TDM3 &dm3_;
    db::Database &database_;
    const CollectOptions &options_;
    ListOrder listOrder_;
    RunState &run_;
    // The extensions the scan lists, fixed at its start; a type switched off leaves its empty.
    std::array<QByteArray, 3> extensions_;
    QByteArray base_;
};

} // namespace collect
