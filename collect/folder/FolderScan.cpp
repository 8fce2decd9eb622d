/*
 * Walks a folder tree and appends each picture file whose extension belongs to a switched-on type
 * to the file list table. It counts files found and rows appended in the shared RunState.
 * RunFolderScan may first empty and re-order the list. ScanFolder then fixes the base path, the
 * counters and the wanted extensions, and ScanFolderLevel recurses through sub-folders inside one
 * database batch. During the walk, paths are raw bytes relative to base_; they become text only
 * for the log and for AddFileToList, which joins them to FScanBase.
 */
#include "collect/folder/FolderScan.h"

#include "collect/lists/DataMd3.h"
#include "collect/lists/FileListTable.h"
#include "collect/lists/PendingRow.h"
#include "collect/lists/RunFrame.h"
#include "collect/lists/RunState.h"
#include "collect/settings/CollectOptions.h"
#include "core/DirectoryReader.h"
#include "core/LocalFiles.h"
#include "core/NativePath.h"
#include "platform/db/AnsiWidth.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"

#include <QDate>

#include <system_error>
#include <utility>

namespace collect {
namespace {

// Status bar panel indices: the result text goes to panel 0, the stop notice to panel 3.
constexpr int kResultPanel = 0;
constexpr int kStopPanel = 3;
// "毎回クリアする" of the results option.
constexpr int kClearEachTime = 1;

// From the last "." of the name, the "." included, in lower case (ASCII letters only).
QByteArray extensionOf(const QByteArray &name)
{
    // Only the last dot counts: "a.tar.JPG" gives ".jpg", and a name without a dot gives an empty
    // result, which accepted rejects.
    const qsizetype dot = name.lastIndexOf('.');
    if (dot < 0)
        return {};
    QByteArray extension = name.mid(dot);
    for (char &c : extension)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return extension;
}

// With no slash, lastIndexOf gives -1 and the whole string is returned; "C:/a/b.jpg" gives
// "b.jpg".
QString nameOf(const QString &path) { return path.mid(path.lastIndexOf(u'/') + 1); }

} // namespace

FolderScan::FolderScan(RunFrame &frame, TDM3 &dm3, db::Database &database,
                       const CollectOptions &options, ListOrder listOrder, RunState &run)
    : frame_(frame), dm3_(dm3), database_(database), options_(options), listOrder_(std::move(listOrder)), run_(run)
{
}

void FolderScan::RunFolderScan()
{
    ResetListsForRun();
    ScanFolder();
    // The list page is chosen on files found, not rows appended, so a run whose files were all
    // refused still switches to it.
    if (run_.FFoundCount > 0) {
        frame_.ShowPage(core::MainPage::List);
        frame_.STBPanels().setText(kResultPanel, QStringLiteral("検索完了 : %1 件").arg(run_.FFoundCount));
    } else {
        frame_.STBPanels().setText(kResultPanel, QStringLiteral("検索該当なし"));
    }
}

void FolderScan::ResetListsForRun()
{
    // With any other results setting, the earlier rows and the list's current index are kept and
    // the new rows join them.
    if (options_.Kekka() != kClearEachTime)
        return;
    if (options_.SaveToDatabase())
        dm3_.EmptyListTable(dm3_.TaList);
    dm3_.TaList.setIndexName(listOrder_());
}

void FolderScan::ScanFolder()
{
    // A trailing slash lets base_ + folder and FScanBase + path join directly: "C:/pics" becomes
    // "C:/pics/". An empty target stays empty.
    FScanBase = frame_.TargetDirectory();
    if (!FScanBase.isEmpty() && !FScanBase.endsWith(u'/'))
        FScanBase += u'/';
    base_ = core::PathBytes(FScanBase);
    run_.FFoundCount = 0;
    run_.FListedCount = 0;
    const auto extension = [](bool collected, const char *name) {
        return collected ? QByteArray(name) : QByteArray();
    };
    // The order follows the three options. A switched-off type leaves an empty entry that accepted
    // skips.
    extensions_ = {extension(options_.CollectJpeg(), ".jpg"), extension(options_.CollectGif(), ".gif"),
                   extension(options_.CollectBmp(), ".bmp")};
    // One transaction for the walk, committed also when an error ends it, so that every row
    // listed before the error stays listed.
    database_.batch([&] { ScanFolderLevel({}); });
}

void FolderScan::ScanFolderLevel(const QByteArray &folder)
{
    // A folder that cannot be opened is logged with the system message for its error code and
    // skipped; the level above goes on with its next entry.
    core::DirectoryReader reader(base_ + folder);
    if (!reader.isOpen()) {
        frame_.LogError(QStringLiteral("Directory Error : %1 (%2)")
                            .arg(core::PathText(base_ + folder),
                                 QString::fromStdString(std::generic_category().message(reader.error()))));
        return;
    }
    while (const std::optional<core::DirectoryReader::Entry> entry = reader.next()) {
        if (entry->kind == core::DirectoryReader::Kind::Folder) {
            // Folders starting with a dot are never entered, which also keeps "." and ".." from
            // being walked again.
            if (entry->name.startsWith('.'))
                continue;
            // Stop is checked only before entering a sub-folder. Files of the folder being read
            // are still listed, and each enclosing level returns at its own next sub-folder.
            if (stopped()) {
                frame_.STBPanels().setText(kStopPanel, QStringLiteral("探索中止"));
                return;
            }
            ScanFolderLevel(folder + entry->name + '/');
        } else if (entry->kind == core::DirectoryReader::Kind::File && accepted(entry->name)) {
            // FFoundCount counts every accepted file; FListedCount counts only those AddFileToList
            // appended.
            ++run_.FFoundCount;
            // A file the list refuses is passed over on its own; the folder's scan goes on.
            AddFileToList(core::PathText(folder + entry->name));
        }
    }
}

bool FolderScan::accepted(const QByteArray &name) const
{
    const QByteArray extension = extensionOf(name);
    if (extension.isEmpty())
        return false;
    for (const QByteArray &wanted : extensions_)
        if (!wanted.isEmpty() && wanted == extension)
            return true;
    return false;
}

bool FolderScan::stopped() { return frame_.StopImageIndex() == core::kStopIdle; }

bool FolderScan::AddFileToList(const QString &path)
{
    const QString full = FScanBase + path;
    db::Table &table = dm3_.TaList;
    table.Open();
    // The length is measured in ANSI width against the full-path field's size. A path that would
    // not fit is logged and left out rather than stored cut short.
    if (db::ansiWidth(full) > table.FieldByName(kFullPathField).Size()) {
        frame_.LogError(QStringLiteral("Path Too Long : ") + full);
        return false;
    }
    const core::FileFacts facts = core::StatFile(full);
    // A DatabaseError while filling the fields returns false before TryPost, so the row is never
    // posted.
    PendingRow row(table, PendingRow::Insert);
    try {
        row[kFullPathField].setAsString(full);
        row[kFileNameField].setAsString(nameOf(full));
        row[kSizeField].setValue(facts.size);
        // The created field takes the file's last-write time; the listed field takes today's date
        // at midnight.
        row[kCreatedField].setAsDateTime(facts.lastWrite);
        row[kListedField].setAsDateTime(QDate::currentDate().startOfDay());
    } catch (const db::DatabaseError &) {
        return false;
    }
    // TryPost reports through frame_; a refused post returns here without counting.
    if (!row.TryPost(frame_))
        return false;
    ++run_.FListedCount;
    return true;
}

} // namespace collect
