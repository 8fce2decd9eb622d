/*
 * Builds the collection half of the main window in a fixed order: the list writers and settings
 * window first, then registration over both, then the crawler that stores through registration,
 * then the web view over the crawler. When the data file is open it adds the list pages and the
 * folder file list. Each of these runs inside its own guard, so a throw shows a message and leaves
 * that page null. The register groups come last, placed under the file list's panel when it exists
 * and on the list tab otherwise.
 */
#include "app/CollectionAssembly.h"

#include "app/CrawlerWiring.h"
#include "app/FilesWiring.h"
#include "app/HttpPage.h"
#include "app/ImageToolButton.h"
#include "app/LmMainDB.h"
#include "app/MainPages.h"
#include "app/MainToolBar.h"
#include "app/PhotoRegistration.h"
#include "app/RegisterGroups.h"
#include "app/WebWiring.h"
#include "collect/folder/FileListPage.h"
#include "collect/folder/FolderFiles.h"
#include "collect/listpages/ListPages.h"
#include "collect/lists/ListWriters.h"
#include "collect/settings/LmSettin.h"
#include "collect/web/Crawler.h"
#include "collect/web/SingleFetch.h"
#include "collect/web/WebView.h"
#include "database/model/PhotoDatabase.h"
#include "database/pages/DatabasePages.h"
#include "platform/db/Session.h"
#include "platform/ui/Guard.h"

#include <QLineEdit>

// Member initialisers run in declaration order, and that order matches what each object needs:
// registration takes *listWriters_ and *formSetting_, and the crawler takes all three.
CollectionAssembly::CollectionAssembly(TFormMain &frame, ui::MessageService &messages, db::Session &session,
                                       collect::TDM3 &dm3, database::TDM &dm, database::PhotoDatabase &photo,
                                       collect::RunState &runState, collect::TFormSelectDir &selectDir,
                                       viewers::ViewWindows &views, db::Database *photoFile)
    : listWriters_(std::make_unique<collect::ListWriters>(dm3, frame.ModeWords(), frame))
    , formSetting_(std::make_unique<collect::TFormSetting>(messages, frame, frame.Pages().TabHTTP->controls()))
    , registration_(std::make_unique<PhotoRegistration>(frame, messages, dm, photo, dm3, *listWriters_, *formSetting_))
    // Pictures saved only into a database are downloaded into the user's data folder.
    , crawler_(std::make_unique<collect::Crawler>(frame, frame.Pages().TabHTTP->controls(), messages, dm3,
                                                  *listWriters_, runState, *formSetting_, session.dataDir(),
                                                  collect::CrawlPace{}, &registration_->Store()))
{
    // The settings window's database button reopens the chooser on the database pages. The name
    // box starts with the chosen name and then follows each chosenDatabaseShown signal.
    formSetting_->OnChooseDatabase = [&frame] { frame.PhotoPages().ButtonDBNameClick(); };
    QLineEdit *settingName = formSetting_->DBEdit11();
    settingName->setText(photo.ChosenDatabaseName());
    QObject::connect(&frame.PhotoPages(), &database::DatabasePages::chosenDatabaseShown, settingName,
                     &QLineEdit::setText);
    connectCrawler(frame, *crawler_, messages);
    MainToolBar &tools = frame.Tools();
    // Made in the body, after the crawler is connected, because it works on the crawler and
    // settings window already built above.
    webView_ = std::make_unique<collect::WebView>(
        frame, collect::WebControls{*frame.Pages().HTML1, *tools.ComboURL, *tools.BtBack, *tools.BtForward},
        *crawler_, *formSetting_, ui::errorBox(messages));
    connectWebView(frame, *webView_, messages);
    // With no data file both pages stay null, and the register groups below fall back to the list
    // tab.
    if (photoFile) {
        // Two separate guards: if the list pages throw, the folder file list is still attempted.
        ui::guard(messages, [&] { makeListPages(frame, messages, dm3, *photoFile); });
        ui::guard(messages, [&] { makeFolderFiles(frame, messages, dm3, *photoFile, runState, selectDir, views); });
    }
    ui::guard(messages, [&] {
        MainPages &pages = frame.Pages();
        // folderFiles_ is null either when no data file was given or when its guarded creation
        // threw. In both cases the groups sit on TabList.
        QWidget &filesFoot = folderFiles_ ? *folderFiles_->Page().PanelDB2 : *pages.TabList;
        registerGroups_ = new RegisterGroups(filesFoot, *pages.TabLinkImage, *pages.CheckSakujo, frame.PhotoPages(),
                                             photo, registration_->Marked(), messages);
    });
}

CollectionAssembly::~CollectionAssembly() = default;

void CollectionAssembly::makeListPages(TFormMain &frame, ui::MessageService &messages, collect::TDM3 &dm3,
                                       db::Database &photoFile)
{
    // The list pages reach the crawler only through this callback. It forwards the row number to
    // crawler_->FetchesPicture, reading crawler_ through this each time it runs.
    listPages_ = std::make_unique<collect::CrawlListPages>(frame, dm3, photoFile, crawler_->Lists(), frame.ModeWords(),
                                                           messages,
                                                           [this](int no) { return crawler_->FetchesPicture(no); });
}

// The file-list page is the main window's; it is filled once the view windows and the
// collection settings it works with exist.
void CollectionAssembly::makeFolderFiles(TFormMain &frame, ui::MessageService &messages, collect::TDM3 &dm3,
                                         db::Database &photoFile, collect::RunState &runState,
                                         collect::TFormSelectDir &selectDir, viewers::ViewWindows &views)
{
    folderFiles_ = std::make_unique<collect::FolderFiles>(frame, frame, messages, dm3, photoFile, runState,
                                                          *formSetting_, selectDir, views);
    connectFiles(frame, *folderFiles_, selectDir, *formSetting_, *crawler_, messages);
    // Pictures the registration store keeps are routed into this file list and the crawler's
    // counts. Without a file list these hooks are not filled here.
    connectStoredPictures(registration_->Store().hooks, *folderFiles_, *crawler_);
    collect::FileListPage &files = folderFiles_->Page();
    // The single-fetch channel shows each fetched picture on this page. files refers into
    // folderFiles_, so the lambda is valid only while folderFiles_ lives.
    crawler_->Single().ShowPicture = [&files](const QString &file) { files.ShowPictureFile(file); };
}
