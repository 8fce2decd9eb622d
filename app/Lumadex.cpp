#include "app/Lumadex.h"

#include "app/CrawlerWiring.h"
#include "app/DatabaseTab.h"
#include "app/FilesWiring.h"
#include "app/FrameCommands.h"
#include "app/HttpPage.h"
#include "app/ImageToolButton.h"
#include "app/LmMainDB.h"
#include "app/LmVersio.h"
#include "app/MainPages.h"
#include "app/MainToolBar.h"
#include "app/PhotoRegistration.h"
#include "app/RegisterGroups.h"
#include "app/WebWiring.h"
#include "collect/folder/FolderFiles.h"
#include "collect/folder/LmSelDir.h"
#include "collect/listpages/ListPages.h"
#include "collect/lists/CrawlTables.h"
#include "collect/lists/DataMd3.h"
#include "collect/lists/ListText.h"
#include "collect/lists/ListWriters.h"
#include "collect/settings/LmSettin.h"
#include "collect/web/Crawler.h"
#include "collect/web/SingleFetch.h"
#include "collect/web/WebView.h"
#include "core/CheckSetting.h"
#include "data/ShippedSchema.h"
#include "database/model/DataMod.h"
#include "database/pages/DatabasePages.h"
#include "database/pages/DatabaseSetupPages.h"
#include "database/pages/FormDBList.h"
#include "database/pages/FormDirectory.h"
#include "database/pages/FormGazouSet.h"
#include "database/pages/PhotoSources.h"
#include "database/pages/PictureInput.h"
#include "database/pages/RecordPage.h"
#include "database/pages/SearchPage.h"
#include "platform/dataui/DBGrid.h"
#include "platform/settings/IniFile.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageBox.h"
#include "viewers/LmMulti.h"
#include "viewers/LmSetMul.h"
#include "viewers/PictureControl.h"
#include "viewers/ViewWindows.h"

#include <QAction>
#include <QApplication>

namespace {

QString storedTablePassword()
{
    const settings::IniFile ini;
    return ini.ReadString(core::kSettingSection, collect::kTablePasswordName, {});
}

} // namespace

// The order is binding: the collection lists hand the table password to the session before
// any table opens; the photo data module comes before the main window, whose creation
// reopens the last database on its tables; the collection settings come after the main
// window, whose HTTP controls their creation configures.
LumadexMain::LumadexMain(ui::MessageService &messages, const QString &dataDir)
    : messages_(messages)
    , session_(dataDir)
{
    // Each step is guarded on its own, and when the data file cannot be opened every step that
    // needs it fails for that one cause.
    const ui::ErrorsShownOnce oneBoxPerCause(messages_);
    session_.setShippedSchema(QStringLiteral("Photo"), data::shippedSchema());

    dm3_ = std::make_unique<collect::TDM3>(session_, storedTablePassword());
    dm3_->DM3Create(ui::errorBox(messages_));

    dm_ = std::make_unique<database::TDM>(session_, [this](const QString &text) { messages_.show(text); });

    formMain_ = std::make_unique<TFormMain>(messages_, session_, *dm3_, runState_, *dm_, photo_);
    ui::guard(messages_, [this] { formMain_->FormCreate(); });
    listWriters_ = std::make_unique<collect::ListWriters>(*dm3_, formMain_->ModeWords(), *formMain_);

    formSelectDir_ = new collect::TFormSelectDir(*formMain_, formMain_.get());

    viewWindows_ = std::make_unique<viewers::ViewWindows>(*formMain_);
    ui::guard(messages_, [this] {
        DatabaseTab &tab = *formMain_->Pages().TabPhoto;
        photoSources_ = std::make_unique<database::PhotoSources>(*dm_, session_.database(database::kPhotoAlias));
        recordPage_ = std::make_unique<database::RecordPage>(*dm_, *photoSources_, photo_, messages_, formMain_->STB(),
                                                             *formMain_, *viewWindows_, *tab.EditDBName, *tab.TabGazou);
        recordPage_->setExportDirectory(formMain_->ExportDirectory());
        recordPage_->followSwitches(formMain_->PhotoPages());
        setupPages_ = std::make_unique<database::DatabaseSetupPages>(formMain_->PhotoPages(), tab.controls(),
                                                                     formMain_->STB(), messages_, *dm_, photo_,
                                                                     session_.database(database::kPhotoAlias));
    });
    formSetting_ = std::make_unique<collect::TFormSetting>(messages_, *formMain_,
                                                           formMain_->Pages().TabHTTP->controls());
    registration_ = std::make_unique<PhotoRegistration>(*formMain_, messages_, *dm_, photo_, *dm3_, *listWriters_,
                                                        *formSetting_);
    registration_->setRecordPage(recordPage_.get());
    // Pictures saved only into a database are downloaded into the user's data folder.
    crawler_ = std::make_unique<collect::Crawler>(*formMain_, formMain_->Pages().TabHTTP->controls(), messages_,
                                                  *dm3_, *listWriters_, runState_, *formSetting_,
                                                  session_.dataDir(), collect::CrawlPace{}, &registration_->Store());
    formSetting_->OnChooseDatabase = [this] { formMain_->PhotoPages().ButtonDBNameClick(); };
    connectCrawler(*formMain_, *crawler_, messages_);
    MainToolBar &tools = formMain_->Tools();
    webView_ = std::make_unique<collect::WebView>(
        *formMain_, collect::WebControls{*formMain_->Pages().HTML1, *tools.ComboURL, *tools.BtBack, *tools.BtForward},
        *crawler_, *formSetting_, ui::errorBox(messages_));
    connectWebView(*formMain_, *webView_, messages_);
    ui::guard(messages_, [this] {
        listPages_ = std::make_unique<collect::CrawlListPages>(
            *formMain_, *dm3_, session_.database(QStringLiteral("Photo")), crawler_->Lists(), formMain_->ModeWords(),
            messages_, [this](int no) { return crawler_->FetchesPicture(no); });
    });
    // The file-list page is the main window's; it is filled once the view windows and the
    // collection settings it works with exist.
    ui::guard(messages_, [this] {
        folderFiles_ = std::make_unique<collect::FolderFiles>(
            *formMain_, *formMain_, messages_, *dm3_, session_.database(QStringLiteral("Photo")), runState_, *formSetting_,
            *formSelectDir_, *viewWindows_);
        connectFiles(*formMain_, *folderFiles_, *formSelectDir_, *formSetting_, *crawler_, messages_);
        connectStoredPictures(registration_->Store().hooks, *folderFiles_, *crawler_);
        collect::FileListPage &files = folderFiles_->Page();
        crawler_->Single().ShowPicture = [&files](const QString &file) { files.ShowPictureFile(file); };
    });
    ui::guard(messages_, [this] {
        MainPages &pages = formMain_->Pages();
        QWidget &filesFoot = folderFiles_ ? *folderFiles_->Page().PanelDB2 : *pages.TabList;
        registerGroups_ = new RegisterGroups(filesFoot, *pages.TabLinkImage, *pages.CheckSakujo,
                                             formMain_->PhotoPages(), photo_, registration_->Marked(), messages_);
    });
    if (recordPage_)
        recordPage_->setPictureFetch(&crawler_->Single());

    ui::guard(messages_, [this] {
        formDirectory_ = std::make_unique<database::TFormDirectory>(*dm_, photo_, messages_, *formMain_,
                                                                    viewWindows_->FormView());
    });
    ui::guard(messages_, [this] {
        formMulti_ = std::make_unique<viewers::TFormMulti>(*formMain_, messages_);
        formSetteiMulti_ = std::make_unique<viewers::TFormSetteiMulti>(*formMulti_, *formMain_, messages_);
    });
    ui::guard(messages_, [this] {
        if (photoSources_)
            formGazouSet_ = std::make_unique<database::TFormGazouSet>(photoSources_->DtPhoto, messages_, *formMain_);
        connectPictureInput();
    });
    // Each password prompt is made when it is asked.
    ui::guard(messages_, [this] {
        formDBList_ = std::make_unique<database::TFormDBList>(dm_->TaIndex, session_.database(database::kPhotoAlias),
                                                              formMain_.get());
        formMain_->PhotoPages().setDatabaseList(formDBList_.get());
    });
    // The search page with its two windows; it takes the frame's search grid over.
    ui::guard(messages_, [this] {
        if (!recordPage_ || !formMulti_)
            return;
        DatabaseTab &tab = *formMain_->Pages().TabPhoto;
        searchPage_ = std::make_unique<database::SearchPage>(*dm_, session_.database(database::kPhotoAlias), photo_,
                                                             *recordPage_, *formMulti_, messages_, formMain_->STB(),
                                                             *tab.TabKensaku, *tab.DBGridQuery);
        tab.DBGridQuery = searchPage_->DBGridQuery;
        searchPage_->followSwitches(formMain_->PhotoPages());
        if (folderFiles_)
            searchPage_->setFileListStretch(folderFiles_->Page().CheckStretch);
    });

    formVersion_ = std::make_unique<TFormVersion>();

    frameCommands_ = std::make_unique<FrameCommands>(*formMain_, *viewWindows_,
                                                     folderFiles_ ? &folderFiles_->Page() : nullptr, recordPage_.get(),
                                                     formSetteiMulti_.get(),
                                                     *formSetting_, *formVersion_, messages_);
    if (searchPage_) {
        frameCommands_->FillMultiView = [this] {
            searchPage_->FillMultiView();
            formMulti_->ShowGrid();
        };
        frameCommands_->ShowSearchPicture = [this] {
            if (!searchPage_->ShowsSelectedHit())
                return;
            // Named by the hit's path or address field.
            const std::optional<db::Field> path = dm_->QuPhoto.FindField(photo_.ItemName(database::PhotoDatabase::kPathSlot));
            viewWindows_->ViewPanelPicture(*searchPage_->ImageKensaku, path ? path->AsString() : QString());
        };
        QObject::connect(searchPage_->N4, &QAction::triggered, formMain_.get(),
                         ui::guarded(messages_, [this] { frameCommands_->BtSingleClick(); }));
        QObject::connect(searchPage_->N5, &QAction::triggered, formMain_.get(),
                         ui::guarded(messages_, [this] { frameCommands_->BtMultiClick(); }));
    }
    frameCommands_->ShowPictureUrl = [this] {
        crawler_->Single().FetchListedPicture(collect::AddressBytes(dm3_->TaLinkImg.FieldByName(collect::kUrlField).AsString()));
    };
    frameCommands_->connect();
    if (listPages_)
        listPages_->OnShowPicture = [this] { frameCommands_->BtSingleClick(); };
}

LumadexMain::~LumadexMain() = default;

void LumadexMain::connectPictureInput()
{
    if (!recordPage_ || !formDirectory_ || !formGazouSet_)
        return;
    pictureInput_ = std::make_unique<database::PictureInput>(*dm_, photo_, *recordPage_, *formDirectory_,
                                                             *formGazouSet_, formMain_->STB(), *formMain_);
    recordPage_->ShowPictureBrowser = [this] { formDirectory_->ShowBeside(); };
    recordPage_->ShowPictureInput = [this] { formGazouSet_->ShowBeside(); };
    formDirectory_->AddPictureFromBrowser = [this] { pictureInput_->AddPictureFromBrowser(); };
    formDirectory_->ShowRecordPage = [this] {
        DatabaseTab &tab = *formMain_->Pages().TabPhoto;
        tab.PagePhoto->setCurrentWidget(tab.TabGazou);
        formMain_->show();
        formMain_->raise();
        formMain_->activateWindow();
    };
    formGazouSet_->ReplaceCurrentPicture = [this] { pictureInput_->ReplaceCurrentPicture(); };
}

int LumadexMain::run()
{
    const QMetaObject::Connection ending =
        QObject::connect(formMain_.get(), &TFormMain::closed, qApp, &QCoreApplication::quit);
    formMain_->show();
    const int result = QApplication::exec();
    QObject::disconnect(ending);
    // The collection settings are kept even when their window was left open.
    formSetting_->WriteSettings();
    return result;
}
