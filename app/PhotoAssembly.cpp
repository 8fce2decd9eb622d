/*
 * Builds the photo database's part of the main window. PhotoAssembly always makes the picture
 * browser, the thumbnail grid and its settings window. Only when a data file is given does it try,
 * inside a guard, to make PhotoFilePages. PhotoFilePages creates the data sources, record page,
 * setup pages, picture-input window, picture input, database list and search page in the order
 * they depend on each other, then wires the callbacks between them. Members are destroyed in the
 * reverse of their declaration order, so later pages go before the pages they use.
 */
#include "app/PhotoAssembly.h"

#include "app/CollectionAssembly.h"
#include "app/LmMainDB.h"
#include "app/MainPages.h"
#include "app/PhotoRegistration.h"
#include "collect/folder/FileListPage.h"
#include "collect/folder/FolderFiles.h"
#include "collect/web/Crawler.h"
#include "collect/web/SingleFetch.h"
#include "database/pages/DatabasePages.h"
#include "database/pages/DatabaseSetupPages.h"
#include "database/pages/DatabaseTab.h"
#include "database/pages/FormDBList.h"
#include "database/pages/FormDirectory.h"
#include "database/pages/FormGazouSet.h"
#include "database/pages/PhotoSources.h"
#include "database/pages/PictureInput.h"
#include "database/pages/RecordPage.h"
#include "database/pages/SearchPage.h"
#include "platform/dataui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "viewers/LmMulti.h"
#include "viewers/LmSetMul.h"
#include "viewers/ViewWindows.h"

#include <QLineEdit>
#include <QTabWidget>

PhotoAssembly::PhotoAssembly(TFormMain &frame, ui::MessageService &messages, database::TDM &dm,
                             database::PhotoDatabase &photo, viewers::ViewWindows &views,
                             CollectionAssembly &collection, db::Database *photoFile)
    : formDirectory_(std::make_unique<database::TFormDirectory>(dm, photo, messages, frame, views.FormView()))
    , formMulti_(std::make_unique<viewers::TFormMulti>(frame, messages))
    , formSetteiMulti_(std::make_unique<viewers::TFormSetteiMulti>(*formMulti_, frame, messages))
{
    if (!photoFile)
        return;
    // If making the pages fails inside the guard, onFile_ stays null, and the check below then
    // skips handing the record page to the registration.
    ui::guard(messages, [&] {
        onFile_ = std::make_unique<PhotoFilePages>(frame, messages, dm, photo, *photoFile, views,
                                                   *formDirectory_, *formMulti_, collection);
    });
    if (onFile_)
        collection.Registration().setRecordPage(&onFile_->RecordPage());
}

PhotoAssembly::~PhotoAssembly() = default;

PhotoFilePages::PhotoFilePages(TFormMain &frame, ui::MessageService &messages, database::TDM &dm,
                               database::PhotoDatabase &photo, db::Database &photoFile, viewers::ViewWindows &views,
                               database::TFormDirectory &formDirectory, viewers::TFormMulti &formMulti,
                               CollectionAssembly &collection)
    : photoSources_(std::make_unique<database::PhotoSources>(dm, photoFile))
{
    database::DatabaseTab &tab = *frame.Pages().TabPhoto;
    recordPage_ = std::make_unique<database::RecordPage>(dm, *photoSources_, photo, messages, frame.STB(), frame,
                                                         views, *tab.TabGazou);
    // The name is set once now, and the connection then keeps it in step with later edits. The
    // record page is the connection's context object, so the connection ends when the page goes.
    recordPage_->setDatabaseName(tab.EditDBName->text());
    QObject::connect(tab.EditDBName, &QLineEdit::textChanged, recordPage_.get(),
                     [page = recordPage_.get()](const QString &name) { page->setDatabaseName(name); });
    recordPage_->setExportDirectory(frame.ExportDirectory());
    recordPage_->followSwitches(frame.PhotoPages());
    recordPage_->setPictureFetch(&collection.Crawler().Single());
    setupPages_ = std::make_unique<database::DatabaseSetupPages>(frame.PhotoPages(), tab.controls(), frame.STB(),
                                                                 messages, dm, photo, photoFile);
    // The picture-input window works on DtPhoto, which photoSources_ owns and which is destroyed
    // after this window.
    formGazouSet_ = std::make_unique<database::TFormGazouSet>(photoSources_->DtPhoto, messages, frame);
    pictureInput_ = std::make_unique<database::PictureInput>(dm, photo, *recordPage_, formDirectory, *formGazouSet_,
                                                             frame.STB(), frame);
    // Each password prompt is made when it is asked.
    formDBList_ = std::make_unique<database::TFormDBList>(dm.TaIndex, photoFile, &frame);
    // The search page with its two windows; it takes the frame's search grid over.
    searchPage_ = std::make_unique<database::SearchPage>(dm, photoFile, photo, *recordPage_, formMulti, messages,
                                                         frame.STB(), *tab.TabKensaku, *tab.DBGridQuery);
    // The search page has taken over the tab's query grid, so the tab's pointer is moved to the
    // grid the search page now holds; later readers of tab.DBGridQuery see that grid.
    tab.DBGridQuery = searchPage_->DBGridQuery;
    searchPage_->followSwitches(frame.PhotoPages());
    // The file list's stretch check is handed on only when the collection has folder files.
    if (collect::FolderFiles *files = collection.FolderFiles())
        searchPage_->setFileListStretch(files->Page().CheckStretch);
    // The windows made before these pages call on them only once all of them exist.
    connectPictureInput(frame, formDirectory);
    frame.PhotoPages().setDatabaseList(formDBList_.get());
}

PhotoFilePages::~PhotoFilePages() = default;

void PhotoFilePages::connectPictureInput(TFormMain &frame, database::TFormDirectory &formDirectory)
{
    // The reference stays valid because PhotoAssembly declares formDirectory_ before onFile_, so
    // these pages are destroyed first.
    recordPage_->ShowPictureBrowser = [&formDirectory] { formDirectory.ShowBeside(); };
    recordPage_->ShowPictureInput = [this] { formGazouSet_->ShowBeside(); };
    formDirectory.AddPictureFromBrowser = [this] { pictureInput_->AddPictureFromBrowser(); };
    // Switches the photo tab to its picture page, then shows, raises and activates the main window
    // so the record page comes to the front.
    formDirectory.ShowRecordPage = [&frame] {
        database::DatabaseTab &tab = *frame.Pages().TabPhoto;
        tab.PagePhoto->setCurrentWidget(tab.TabGazou);
        frame.show();
        frame.raise();
        frame.activateWindow();
    };
    // These callbacks capture this, so they call into pictureInput_, which is owned by the same
    // pages.
    formGazouSet_->ReplaceCurrentPicture = [this] { pictureInput_->ReplaceCurrentPicture(); };
}
