#pragma once
// collect/folder: the folder scan, the folder chooser and the file-list page with its preview.
// Uses collect/lists, collect/settings, viewers, kit, core and platform; the scan
// (FolderScan, MarkedFiles) builds apart without widgets.
//
// The collection's share of local files, as the start-up creates it: the file-list page on its
// data source, the folder scan that fills the list, and the folder command that chooses what
// to scan.

#include "collect/folder/FileListPage.h"
#include "collect/folder/FolderCommand.h"
#include "collect/folder/FolderScan.h"
#include "platform/dataui/DataSource.h"

namespace collect {

class FolderFiles final {
public:
    // The page fills the frame's file-list page and the scan reports on `runFrame` (the same
    // main window); everything given, the frames first, must outlive this object.
    FolderFiles(core::MainFrame &frame, RunFrame &runFrame, ui::MessageService &messages, TDM3 &dm3, db::Database &database,
                RunState &run, TFormSetting &FormSetting, TFormSelectDir &FormSelectDir,
                viewers::ViewWindows &viewWindows);
    FolderFiles(const FolderFiles &) = delete;
    FolderFiles &operator=(const FolderFiles &) = delete;

    dataui::DataSource &DtList() { return DtList_; }
    FileListPage &Page() { return page_; }
    FolderScan &Scan() { return scan_; }
    FolderCommand &Command() { return command_; }

private:
    dataui::DataSource DtList_;
    // Sits in the frame's page but is owned here, so that it goes before its data source.
    FileListPage page_;
    FolderScan scan_;
    FolderCommand command_;
};

} // namespace collect
