/*
 * Turns picture input into records. AddPictureFromBrowser and ReplaceCurrentPicture mark the
 * record page unready, run StorePictureInput, then mark it ready again. StorePictureInput has the
 * writer store the clipboard picture or the browser's file, writes to the status line's first
 * panel, makes the page follow the record table, and puts whatever the writer handed back into the
 * page's picture control.
 */
#include "database/pages/PictureInput.h"

#include "database/model/PhotoDatabase.h"
#include "database/model/PictureFileName.h"
#include "database/pages/FormDirectory.h"
#include "database/pages/FormGazouSet.h"
#include "database/pages/RecordPage.h"
#include "platform/ui/StatusBar.h"
#include "viewers/PictureControl.h"

#include <QCheckBox>
#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QPushButton>

namespace database {

PictureInput::PictureInput(TDM &dm, PhotoDatabase &photo, RecordPage &page, TFormDirectory &browser,
                           TFormGazouSet &inputWindow, ui::StatusBar &STB, core::Log &log)
    : writer_(dm, photo, log)
    , photo_(photo)
    , page_(page)
    , browser_(browser)
    , inputWindow_(inputWindow)
    , STB_(STB)
{
}

void PictureInput::AddPictureFromBrowser()
{
    photo_.setRecordPageReady(false);
    StorePictureInput(true);
    photo_.setRecordPageReady(true);
    page_.ButtonUpdate->setEnabled(false);
    page_.PanelPhoto->setVisible(true);
}

void PictureInput::ReplaceCurrentPicture()
{
    photo_.setRecordPageReady(false);
    StorePictureInput(false);
    photo_.setRecordPageReady(true);
}

void PictureInput::StorePictureInput(bool isNew)
{
    PictureInputWriter::Stored stored;
    if (inputWindow_.PictureSource() == TFormGazouSet::FromClipboard) {
        STB_.panel(0).setText({});
        stored = writer_.StoreClipboard(QGuiApplication::clipboard()->image(), isNew, Today());
    } else {
        const QString file = browser_.SelectedFile();
        // The full path in index mode, otherwise the path as StripFolders gives it.
        STB_.panel(0).setText(photo_.IndexMode() ? file : StripFolders(file));
        stored = writer_.StoreFile(file, isNew, Today());
    }
    // A newly started picture row replaces the file text with "New ".
    if (stored.startedPictureRow)
        STB_.panel(0).setText(QStringLiteral("New "));
    page_.FollowRecordTable();
    // With nothing handed back, the page has followed the table but its picture control keeps what
    // it showed.
    if (!stored.source && !stored.picture)
        return;
    if (stored.source)
        page_.ImagePhoto->setSource(*stored.source);
    else
        page_.ImagePhoto->setPicture(*stored.picture);
    // Refits the picture using the page's own stretch and ratio check boxes.
    page_.FitRecordPicture(page_.CheckStretch2->isChecked(), page_.CheckHiritsu2->isChecked());
}

} // namespace database
