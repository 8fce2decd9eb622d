#pragma once
// The registration roads as the main window has them: the crawler's picture store and the
// commands on marked list rows, over one registrar on the open photo database.

#include "collect/register/CrawledPictureStore.h"
#include "collect/register/MarkedRegistration.h"
#include "database/model/PictureRegistrar.h"

class TFormMain;

namespace collect {
class CollectOptions;
class ListWriters;
class TDM3;
}
namespace database {
class PhotoDatabase;
class RecordPage;
class TDM;
}
namespace ui {
class MessageService;
}

class PhotoRegistration final : public collect::RegistrationFrame {
public:
    // Everything given must outlive this object.
    PhotoRegistration(TFormMain &window, ui::MessageService &messages, database::TDM &dm,
                      const database::PhotoDatabase &photo, collect::TDM3 &dm3, collect::ListWriters &writers,
                      const collect::CollectOptions &options);

    collect::CrawledPictureStore &Store() { return store_; }
    collect::MarkedRegistration &Marked() { return marked_; }
    // The page that shows the last new record after a batch; null while it does not exist.
    void setRecordPage(database::RecordPage *page) { recordPage_ = page; }

    void ShowMessage(const QString &text) override;
    void ShowStatus(const QString &text) override;
    void BatchRegistered() override;

private:
    TFormMain &window_;
    ui::MessageService &messages_;
    collect::TDM3 &dm3_;
    database::RecordPage *recordPage_ = nullptr;
    database::PictureRegistrar registrar_;
    collect::CrawledPictureStore store_;
    collect::MarkedRegistration marked_;
};
