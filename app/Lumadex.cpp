#include "app/Lumadex.h"

#include "app/CollectionAssembly.h"
#include "app/CommandAssembly.h"
#include "app/FrameCommands.h"
#include "app/LmMainDB.h"
#include "app/LmVersio.h"
#include "app/PhotoAssembly.h"
#include "collect/folder/LmSelDir.h"
#include "collect/lists/DataMd3.h"
#include "collect/settings/LmSettin.h"
#include "core/CheckSetting.h"
#include "data/ShippedSchema.h"
#include "database/model/DataMod.h"
#include "platform/settings/IniFile.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageBox.h"
#include "viewers/ViewWindows.h"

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
    // A step that fails shows its error and start-up goes on; when the data file cannot be
    // opened, the pages over it are not made and its one cause is shown once.
    const ui::ErrorsShownOnce oneBoxPerCause(messages_);
    session_.setShippedSchema(QStringLiteral("Photo"), data::shippedSchema());

    dm3_ = std::make_unique<collect::TDM3>(session_, storedTablePassword());
    dm3_->DM3Create(ui::errorBox(messages_));
    dm_ = std::make_unique<database::TDM>(session_, [this](const QString &text) { messages_.show(text); });
    formMain_ = std::make_unique<TFormMain>(messages_, session_, *dm3_, runState_, *dm_, photo_);
    ui::guard(messages_, [this] { formMain_->FormCreate(); });
    formSelectDir_ = new collect::TFormSelectDir(*formMain_, formMain_.get());
    viewWindows_ = std::make_unique<viewers::ViewWindows>(*formMain_);

    db::Database *const photoFile = openPhotoFile();
    collection_ = std::make_unique<CollectionAssembly>(*formMain_, messages_, session_, *dm3_, *dm_, photo_, runState_,
                                                       *formSelectDir_, *viewWindows_, photoFile);
    photoSide_ = std::make_unique<PhotoAssembly>(*formMain_, messages_, *dm_, photo_, *viewWindows_, *collection_,
                                                 photoFile);
    formVersion_ = std::make_unique<TFormVersion>();
    frameCommands_ = assembleCommands(*formMain_, messages_, *viewWindows_, *collection_, *photoSide_, *formVersion_);
}

LumadexMain::~LumadexMain() = default;

db::Database *LumadexMain::openPhotoFile()
{
    db::Database *file = nullptr;
    ui::guard(messages_, [&] { file = &session_.database(database::kPhotoAlias); });
    return file;
}

collect::TFormSetting &LumadexMain::FormSetting() const { return collection_->FormSetting(); }
collect::ListWriters &LumadexMain::ListWriters() const { return collection_->ListWriters(); }
collect::Crawler &LumadexMain::Crawler() const { return collection_->Crawler(); }
collect::FolderFiles &LumadexMain::FolderFiles() const { return *collection_->FolderFiles(); }
RegisterGroups &LumadexMain::Registers() const { return *collection_->Registers(); }
viewers::TFormMulti &LumadexMain::FormMulti() const { return photoSide_->FormMulti(); }
viewers::TFormSetteiMulti &LumadexMain::FormSetteiMulti() const { return photoSide_->FormSetteiMulti(); }
database::RecordPage &LumadexMain::RecordPage() const { return photoSide_->OnFile()->RecordPage(); }
database::SearchPage &LumadexMain::SearchPage() const { return photoSide_->OnFile()->SearchPage(); }

int LumadexMain::run()
{
    const QMetaObject::Connection ending =
        QObject::connect(formMain_.get(), &TFormMain::closed, qApp, &QCoreApplication::quit);
    formMain_->show();
    const int result = QApplication::exec();
    QObject::disconnect(ending);
    // The collection settings are kept even when their window was left open.
    collection_->FormSetting().WriteSettings();
    return result;
}
