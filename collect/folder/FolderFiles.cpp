/*
 * Builds the collection's local-file parts in declaration order: the data source on TaList, the
 * page on that source, the scan, and the folder command.
 */
#include "collect/folder/FolderFiles.h"

#include "collect/lists/DataMd3.h"
#include "collect/lists/RunFrame.h"
#include "collect/settings/LmSettin.h"
#include "core/MainFrame.h"
#include "platform/ui/Guard.h"

namespace collect {

FolderFiles::FolderFiles(core::MainFrame &frame, RunFrame &runFrame, ui::MessageService &messages, TDM3 &dm3,
                         db::Database &database, RunState &run, TFormSetting &FormSetting,
                         TFormSelectDir &FormSelectDir, viewers::ViewWindows &viewWindows)
    : DtList_(dm3.TaList, database)
    , page_(frame, dm3, DtList_, messages, viewWindows, frame.Page(core::MainPage::List))
    , scan_(runFrame, dm3, database, FormSetting, [this] { return page_.ApplyFileListOrder(); }, run)
    , command_(frame, FormSelectDir, FormSetting)
{
    // Errors from the list's data source appear in the same error box as the page's errors.
    DtList_.setErrorReport(ui::errorBox(messages));
}

} // namespace collect
