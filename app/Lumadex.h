#pragma once
// The program's start-up: the data modules and the long-lived windows, each created once in
// an order their creation handlers depend on, owned here and handed on by reference.

#include "collect/lists/RunState.h"
#include "database/model/PhotoDatabase.h"
#include "platform/db/Session.h"

#include <QString>
#include <memory>

class FrameCommands;
class RegisterGroups;
class PhotoRegistration;
class TFormMain;
class TFormVersion;

namespace collect {
class Crawler;
class CrawlListPages;
class FolderFiles;
class ListWriters;
class TDM3;
class TFormSelectDir;
class TFormSetting;
class WebView;
}
namespace database {
class DatabaseSetupPages;
class PictureInput;
class RecordPage;
class SearchPage;
class TDM;
class TFormDBList;
class TFormDirectory;
class TFormGazouSet;
struct PhotoSources;
}
namespace viewers {
class TFormMulti;
class TFormSetteiMulti;
class ViewWindows;
}
namespace ui {
class MessageService;
}

class LumadexMain final {
public:
    // Creates everything hidden. A creation handler that throws has its message shown in the
    // standard error box, and start-up goes on with the next creation; a message is shown once
    // however many creations fail with it.
    explicit LumadexMain(ui::MessageService &messages,
                         const QString &dataDir = db::Session::defaultDataDir());
    ~LumadexMain();
    LumadexMain(const LumadexMain &) = delete;
    LumadexMain &operator=(const LumadexMain &) = delete;

    // Shows the main window and runs the event loop until the main window closes.
    int run();

    db::Session &session() { return session_; }
    collect::TDM3 &DM3() const { return *dm3_; }
    database::TDM &DM() const { return *dm_; }
    database::PhotoDatabase &Photo() { return photo_; }
    // Null when its creation failed.
    database::TFormDBList *FormDBList() const { return formDBList_.get(); }
    TFormMain &FormMain() const { return *formMain_; }
    viewers::ViewWindows &ViewWindows() const { return *viewWindows_; }
    collect::TFormSetting &FormSetting() const { return *formSetting_; }
    collect::RunState &RunState() { return runState_; }
    collect::ListWriters &ListWriters() const { return *listWriters_; }
    collect::Crawler &Crawler() const { return *crawler_; }
    collect::TFormSelectDir &FormSelectDir() const { return *formSelectDir_; }
    collect::FolderFiles &FolderFiles() const { return *folderFiles_; }
    TFormVersion &FormVersion() const { return *formVersion_; }
    database::RecordPage &RecordPage() const { return *recordPage_; }
    viewers::TFormMulti &FormMulti() const { return *formMulti_; }
    database::SearchPage &SearchPage() const { return *searchPage_; }
    viewers::TFormSetteiMulti &FormSetteiMulti() const { return *formSetteiMulti_; }
    FrameCommands &Commands() const { return *frameCommands_; }
    RegisterGroups &Registers() const { return *registerGroups_; }
    PhotoRegistration &Registration() const { return *registration_; }
    collect::WebView &WebView() const { return *webView_; }
    // Null when their creation failed.
    database::TFormDirectory *FormDirectory() const { return formDirectory_.get(); }
    database::TFormGazouSet *FormGazouSet() const { return formGazouSet_.get(); }
    database::PictureInput *PictureInput() const { return pictureInput_.get(); }

private:
    // The record page's picture input, over the picture browser and the picture-input window.
    void connectPictureInput();

    ui::MessageService &messages_;
    db::Session session_;
    std::unique_ptr<collect::TDM3> dm3_;
    std::unique_ptr<database::TDM> dm_;
    // The open photo database: the database pages, the collection and the commands read it.
    database::PhotoDatabase photo_;
    // The run state of the collection: the crawler, the folder scan and the list pages share it.
    collect::RunState runState_;
    std::unique_ptr<TFormMain> formMain_;
    std::unique_ptr<collect::ListWriters> listWriters_;
    // A dialog of the main window, which owns it.
    collect::TFormSelectDir *formSelectDir_ = nullptr;
    std::unique_ptr<viewers::ViewWindows> viewWindows_;
    // The record and picture cursors' data sources outlive the record page bound to them.
    std::unique_ptr<database::PhotoSources> photoSources_;
    std::unique_ptr<database::RecordPage> recordPage_;
    // Owns the item list's source, which its grids on the main window read until it goes.
    std::unique_ptr<database::DatabaseSetupPages> setupPages_;
    std::unique_ptr<collect::TFormSetting> formSetting_;
    // The crawler stores its pictures through it; the list pages' register commands call it.
    std::unique_ptr<PhotoRegistration> registration_;
    std::unique_ptr<collect::Crawler> crawler_;
    std::unique_ptr<collect::WebView> webView_;
    std::unique_ptr<collect::FolderFiles> folderFiles_;
    std::unique_ptr<collect::CrawlListPages> listPages_;
    std::unique_ptr<database::TFormDirectory> formDirectory_;
    // The settings window refers to the grid, so it goes first.
    std::unique_ptr<viewers::TFormMulti> formMulti_;
    std::unique_ptr<viewers::TFormSetteiMulti> formSetteiMulti_;
    std::unique_ptr<database::TFormGazouSet> formGazouSet_;
    std::unique_ptr<database::PictureInput> pictureInput_;
    std::unique_ptr<database::TFormDBList> formDBList_;
    // Works on the record page, the grid window and the data module, so it goes before them.
    std::unique_ptr<database::SearchPage> searchPage_;
    std::unique_ptr<TFormVersion> formVersion_;
    std::unique_ptr<FrameCommands> frameCommands_;
    // Owned by the file-list page it sits on.
    RegisterGroups *registerGroups_ = nullptr;
};
