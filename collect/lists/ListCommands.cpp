/*
 * Each command empties one list through TDM3's close, empty and reopen sequence. The picture
 * command and the all-clear command also zero the run-state counters that refer to those lists'
 * rows.
 */
#include "collect/lists/ListCommands.h"

#include "collect/lists/RunFrame.h"

namespace collect {

ListCommands::ListCommands(RunFrame &frame, TDM3 &dm3, RunState &run) : frame_(frame), dm3_(dm3), run_(run) {}

void ListCommands::ButtonHostDeleteClick()
{
    dm3_.EmptyListTable(dm3_.TaHost);
}

void ListCommands::ButtonLinkDeleteClick()
{
    dm3_.EmptyListTable(dm3_.TaLink);
}

void ListCommands::ButtonImageDeleteClick()
{
    dm3_.EmptyListTable(dm3_.TaLinkImg);
    // These counters refer to rows of the list that has just been emptied, so they start again at
    // zero.
    run_.FPictureLinkCount = 0;
    run_.FPictureCursor = 0;
}

void ListCommands::ButtonDBListDeleteClick()
{
    dm3_.EmptyListTable(dm3_.TaList);
}

void ListCommands::MenuAllClearClick()
{
    frame_.ClearStatusAndLogs();
    ButtonHostDeleteClick();
    ButtonLinkDeleteClick();
    ButtonImageDeleteClick();
    ButtonDBListDeleteClick();
    run_.FDownloadCount = 0;
    run_.FLinkCursor = 0;
}

} // namespace collect
