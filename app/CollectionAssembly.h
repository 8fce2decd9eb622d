#pragma once
// The collection side of the start-up: the list writers, the collection settings window, the
// registration roads, the crawler with its web view, and, over the data file, the list pages
// and the file list with its register groups.

#include <memory>

class PhotoRegistration;
class RegisterGroups;
class TFormMain;

namespace collect {
class Crawler;
class CrawlListPages;
class FolderFiles;
class ListWriters;
class RunState;
class TDM3;
class TFormSelectDir;
class TFormSetting;
class WebView;
}
namespace database {
class PhotoDatabase;
class TDM;
}
namespace db {
class Database;
class Session;
}
namespace ui {
class MessageService;
}
namespace viewers {
class ViewWindows;
}

class CollectionAssembly final {
public:
    // Without `photoFile` (the data file could not be opened) the pages over it are not made.
    // A page whose creation throws has its message shown and is left out. Everything given
    // must outlive this object.
    CollectionAssembly(TFormMain &frame, ui::MessageService &messages, db::Session &session, collect::TDM3 &dm3,
                       database::TDM &dm, database::PhotoDatabase &photo, collect::RunState &runState,
                       collect::TFormSelectDir &selectDir, viewers::ViewWindows &views, db::Database *photoFile);
    ~CollectionAssembly();
    CollectionAssembly(const CollectionAssembly &) = delete;
    CollectionAssembly &operator=(const CollectionAssembly &) = delete;

    collect::ListWriters &ListWriters() const { return *listWriters_; }
    collect::TFormSetting &FormSetting() const { return *formSetting_; }
    // The crawler stores its pictures through it; the list pages' register commands call it.
    PhotoRegistration &Registration() const { return *registration_; }
    collect::Crawler &Crawler() const { return *crawler_; }
    collect::WebView &WebView() const { return *webView_; }
    // Null when not made.
    collect::CrawlListPages *ListPages() const { return listPages_.get(); }
    collect::FolderFiles *FolderFiles() const { return folderFiles_.get(); }
    RegisterGroups *Registers() const { return registerGroups_; }

private:
    void makeListPages(TFormMain &frame, ui::MessageService &messages, collect::TDM3 &dm3, db::Database &photoFile);
    void makeFolderFiles(TFormMain &frame, ui::MessageService &messages, collect::TDM3 &dm3, db::Database &photoFile,
                         collect::RunState &runState, collect::TFormSelectDir &selectDir, viewers::ViewWindows &views);

    std::unique_ptr<collect::ListWriters> listWriters_;
    std::unique_ptr<collect::TFormSetting> formSetting_;
    std::unique_ptr<PhotoRegistration> registration_;
    std::unique_ptr<collect::Crawler> crawler_;
    std::unique_ptr<collect::WebView> webView_;
    std::unique_ptr<collect::CrawlListPages> listPages_;
    std::unique_ptr<collect::FolderFiles> folderFiles_;
    // Owned by the page it sits on.
    RegisterGroups *registerGroups_ = nullptr;
};
