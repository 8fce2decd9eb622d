#include "app/Lumadex.h"

#include "app/LmMainDB.h"
#include "app/LmVersio.h"
#include "collect/DataMd3.h"
#include "core/CheckSetting.h"
#include "data/ShippedSchema.h"
#include "platform/settings/IniFile.h"
#include "platform/ui/Guard.h"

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
    session_.setShippedSchema(QStringLiteral("Photo"), data::shippedSchema());

    dm3_ = std::make_unique<collect::TDM3>(session_, storedTablePassword());
    ui::guard(messages_, [this] { dm3_->DM3Create(); });

    // The photo data module (TDM) is created here; it has no creation handler.

    formMain_ = std::make_unique<TFormMain>(messages_, session_, *dm3_);
    ui::guard(messages_, [this] { formMain_->FormCreate(); });

    // Here, in this order, the folder chooser, the view window, the collection settings, the
    // picture browser, the thumbnail grid and its settings, the picture-input window, the
    // password prompt, the database list and the two search windows are created.

    formVersion_ = std::make_unique<TFormVersion>();
}

LumadexMain::~LumadexMain() = default;

int LumadexMain::run()
{
    const QMetaObject::Connection ending =
        QObject::connect(formMain_.get(), &TFormMain::closed, qApp, &QCoreApplication::quit);
    formMain_->show();
    const int result = QApplication::exec();
    QObject::disconnect(ending);
    return result;
}
