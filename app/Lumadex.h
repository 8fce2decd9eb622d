#pragma once
// The program's start-up: the data modules and the long-lived windows, each created once in
// an order their creation handlers depend on, owned here and handed on by reference.

#include "collect/lists/RunState.h"
#include "database/model/PhotoDatabase.h"
#include "platform/db/Session.h"

#include <QString>
#include <memory>

class CollectionAssembly;
class FrameCommands;
class PhotoAssembly;
class RegisterGroups;
class TFormMain;
class TFormVersion;

namespace collect {
class Crawler;
class FolderFiles;
class ListWriters;
class TDM3;
class TFormSelectDir;
class TFormSetting;
}
namespace database {
class RecordPage;
class SearchPage;
class TDM;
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
    TFormMain &FormMain() const { return *formMain_; }
    viewers::ViewWindows &ViewWindows() const { return *viewWindows_; }
    collect::RunState &RunState() { return runState_; }
    collect::TFormSetting &FormSetting() const;
    collect::ListWriters &ListWriters() const;
    collect::Crawler &Crawler() const;
    collect::FolderFiles &FolderFiles() const;
    RegisterGroups &Registers() const;
    viewers::TFormMulti &FormMulti() const;
    viewers::TFormSetteiMulti &FormSetteiMulti() const;
    database::RecordPage &RecordPage() const;
    database::SearchPage &SearchPage() const;
    FrameCommands &Commands() const { return *frameCommands_; }

private:
    // The data file of the photo tables; null, with its error shown, when it cannot be opened.
    db::Database *openPhotoFile();

    ui::MessageService &messages_;
    db::Session session_;
    std::unique_ptr<collect::TDM3> dm3_;
    std::unique_ptr<database::TDM> dm_;
    // The open photo database: the database pages, the collection and the commands read it.
    database::PhotoDatabase photo_;
    // The run state of the collection: the crawler, the folder scan and the list pages share it.
    collect::RunState runState_;
    std::unique_ptr<TFormMain> formMain_;
    // A dialog of the main window, which owns it.
    collect::TFormSelectDir *formSelectDir_ = nullptr;
    std::unique_ptr<viewers::ViewWindows> viewWindows_;
    std::unique_ptr<CollectionAssembly> collection_;
    // Its pages work on the collection's crawler and file list, so they go first.
    std::unique_ptr<PhotoAssembly> photoSide_;
    std::unique_ptr<TFormVersion> formVersion_;
    std::unique_ptr<FrameCommands> frameCommands_;
};
