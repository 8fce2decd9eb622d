/*
 * Makes one registrar that writes its errors to the window's log, and builds the crawler's picture
 * store and the marked-row registration over it. This object is their frame for messages, status
 * text and the end of a batch.
 */
#include "app/PhotoRegistration.h"

#include "app/LmMainDB.h"
#include "app/MainPages.h"
#include "collect/lists/DataMd3.h"
#include "database/pages/RecordPage.h"
#include "platform/ui/MessageBox.h"

#include <QCheckBox>

PhotoRegistration::PhotoRegistration(TFormMain &window, ui::MessageService &messages, database::TDM &dm,
                                     const database::PhotoDatabase &photo, collect::TDM3 &dm3,
                                     collect::ListWriters &writers, const collect::CollectOptions &options)
    : window_(window), messages_(messages), dm3_(dm3),
      registrar_(dm, photo, [&window](const QString &text) { window.LogError(text); }),
      store_(photo, registrar_, options, dm3, writers, window), marked_(dm3, registrar_, photo, *this)
{
    // The hook reads the check box each time it is called, so a change to the check takes effect
    // without rebuilding the store.
    store_.hooks.deleteListedAddress = [&window] { return window.Pages().CheckSakujo->isChecked(); };
}

void PhotoRegistration::ShowMessage(const QString &text) { messages_.show(text); }

void PhotoRegistration::ShowStatus(const QString &text) { window_.STBPanels().setText(0, text); }

void PhotoRegistration::BatchRegistered()
{
    // This is skipped while no record page has been set, for example when the pages over the data
    // file were not made.
    if (recordPage_) {
        recordPage_->FollowRecordTable();
        recordPage_->ShowCurrentPicture();
    }
    // Only tables that are open are refreshed; closed ones are left alone.
    for (db::Table *grid : {&dm3_.TaList, &dm3_.TaLinkImg})
        if (grid->Active())
            grid->Refresh();
}
