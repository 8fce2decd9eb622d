#include "collect/settings/LmSettin.h"

#include "core/CheckSetting.h"
#include "platform/http/HttpControl.h"
#include "platform/settings/IniFile.h"
#include "platform/settings/WholeNumber.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/WindowGeometry.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <initializer_list>
#include <stdexcept>

namespace collect {
namespace {

constexpr QSize kClientSize(487, 330);
constexpr QPoint kDesignPosition(518, 105);
constexpr int kLastPort = 65535;

// A single fixed border with the system menu only.
constexpr Qt::WindowFlags kFrame = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
    | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

// A stored text and the edit that shows it.
struct TextValue {
    const char *name;
    QLineEdit *edit;
};

// A stored on/off value, the box that shows it, and (for reading) its state when absent.
struct CheckValue {
    const char *name;
    QCheckBox *box;
    bool absent = false;
};

// An edit keeps its own text when nothing is stored.
void readTexts(const settings::IniFile &ini, std::initializer_list<TextValue> values)
{
    for (const TextValue &value : values)
        value.edit->setText(ini.ReadString(core::kSettingSection, QString::fromLatin1(value.name),
                                           value.edit->text()));
}

void readChecks(const settings::IniFile &ini, std::initializer_list<CheckValue> values)
{
    for (const CheckValue &value : values)
        value.box->setChecked(core::ReadCheck(ini, core::kSettingSection,
                                              QString::fromLatin1(value.name), value.absent));
}

void writeTexts(settings::IniFile &ini, std::initializer_list<TextValue> values)
{
    for (const TextValue &value : values)
        ini.WriteString(core::kSettingSection, QString::fromLatin1(value.name), value.edit->text());
}

void writeChecks(settings::IniFile &ini, std::initializer_list<CheckValue> values)
{
    for (const CheckValue &value : values)
        core::WriteCheck(ini, core::kSettingSection, QString::fromLatin1(value.name),
                         value.box->isChecked());
}

} // namespace

TFormSetting::TFormSetting(ui::MessageService &messages, const HttpControls &httpControls,
                           QWidget *parent)
    : QWidget(parent, kFrame)
    , messages_(messages)
    , report_(ui::errorBox(messages))
    , httpControls_(httpControls)
    , pageControl_(new QTabWidget(this))
    , www_(*pageControl_, report_)
    , hd_(*pageControl_)
    , picture_(*pageControl_, report_)
    , network_(*pageControl_)
    , statusBar_(new ui::StatusBar({kClientSize.width()}, this))
{
    buildFrame();
    connectHandlers();
    ReadSettings();
    // A bad stored port is shown like any other error; the window still comes up, values loaded.
    ui::guard(report_, [this] { InitSettingPages(); });
}

void TFormSetting::InitSettingPages()
{
    www_.ShowLinkMaxControls();
    picture_.ShowDirectoryGroup();
    picture_.ShowDatabaseGroup();
    ShowProxyControls();
    picture_.ShowCheckGroups();
    ApplyProxy();
}

void TFormSetting::ShowProxyControls()
{
    useProxy_ = network_.CheckProxy->isChecked();
    network_.ShowAddressControls();
}

void TFormSetting::ApplyProxy()
{
    useProxy_ = network_.CheckProxy->isChecked();
    if (!useProxy_) {
        // Address and port stay as they are, for the next time the proxy is switched on.
        for (http::HttpControl *control : httpControls_)
            control->setProxyEnabled(false);
        return;
    }
    const QString portText = network_.EditPort->text();
    const std::optional<int> port = settings::WholeNumber(portText);
    if (!port || *port < 1 || *port > kLastPort)
        throw std::invalid_argument(
            QStringLiteral("'%1' is not a valid port number").arg(portText).toStdString());
    for (http::HttpControl *control : httpControls_) {
        control->setProxyEnabled(true);
        control->setProxyAddress(network_.EditIPAddress->text());
        control->setProxyPort(*port);
    }
}

void TFormSetting::ReadSettings()
{
    const settings::IniFile ini;
    const QString &window = core::kWindowSection;
    const QString &setting = core::kSettingSection;

    ui::WindowGeometry{ini.ReadInteger(window, QStringLiteral("fmSetting.Left"), x()),
                       ini.ReadInteger(window, QStringLiteral("fmSetting.Top"), y()), width(),
                       height()}
        .restore(*this);
    hd_.RadioKekka->setItemIndex(ini.ReadInteger(setting, QStringLiteral("fmSetting.Kekka"), 0));
    www_.RadioKekkaWWW->setItemIndex(
        ini.ReadInteger(setting, QStringLiteral("fmSetting.KekkaWWW"), 0));
    www_.ScrollSpeed->setValue(
        ini.ReadInteger(setting, QStringLiteral("fmSetting.Speed"), www_.ScrollSpeed->value()));
    www_.LabelSpeed->setText(QString::number(www_.ScrollSpeed->value()));

    readTexts(ini, {{"fmSetting.MaxURL", www_.EditMaxURL},
                    {"fmSetting.MaxImage", www_.EditMaxImage},
                    {"fmSetting.Uchikiri", www_.EditUchikiri},
                    {"fmSetting.Start", hd_.EditStart},
                    {"fmSetting.StartURL", www_.EditStartURL}});
    readChecks(ini, {{"fmSetting.CheckGaibu", www_.CheckGaibu, true},
                     {"fmSetting.CheckLinkMax", www_.CheckLinkMax, true}});
    www_.EditLinkMax->setText(
        ini.ReadString(setting, QStringLiteral("fmSetting.LinkMax"), QStringLiteral("3")));
    readChecks(ini, {{"fmSetting.CheckJpeg", picture_.CheckJPEG, true},
                     {"fmSetting.CheckGif", picture_.CheckGIF, false},
                     {"fmSetting.CheckBMP", picture_.CheckBMP, false},
                     {"fmSetting.CheckSize", picture_.CheckSize, true},
                     {"fmSetting.CheckHiritsu", picture_.CheckHiritsu, true}});
    readTexts(ini, {{"fmSetting.Directory", picture_.EditDirectory},
                    {"fmSetting.Height", network_.EditHeight},
                    {"fmSetting.Width", network_.EditWidth},
                    {"fmSetting.Hiritsu", picture_.EditHiritsu},
                    {"fmSetting.MaxSize", picture_.EditMaxSize},
                    {"fmSetting.MinSize", picture_.EditMinSize}});
    readChecks(ini, {{"fmSetting.CheckFileSave", picture_.CheckFileSave, true},
                     {"fmSetting.CheckDBSave", picture_.CheckDBSave, false},
                     {"fmSetting.CheckProxy", network_.CheckProxy, false}});
    useProxy_ = network_.CheckProxy->isChecked();
    // Both start empty, so their own text is the empty default.
    readTexts(ini, {{"fmSetting.IPAddress", network_.EditIPAddress},
                    {"fmSetting.Port", network_.EditPort}});
}

void TFormSetting::WriteSettings()
{
    settings::IniFile ini;
    const QString &window = core::kWindowSection;
    const QString &setting = core::kSettingSection;

    ini.WriteInteger(window, QStringLiteral("fmSetting.Left"), x());
    ini.WriteInteger(window, QStringLiteral("fmSetting.Top"), y());
    ini.WriteInteger(setting, QStringLiteral("fmSetting.Speed"), www_.ScrollSpeed->value());
    ini.WriteInteger(setting, QStringLiteral("fmSetting.Kekka"), hd_.RadioKekka->ItemIndex());
    ini.WriteInteger(setting, QStringLiteral("fmSetting.KekkaWWW"),
                     www_.RadioKekkaWWW->ItemIndex());
    writeTexts(ini, {{"fmSetting.Start", hd_.EditStart},
                     {"fmSetting.StartURL", www_.EditStartURL},
                     {"fmSetting.LinkMax", www_.EditLinkMax},
                     {"fmSetting.MaxURL", www_.EditMaxURL},
                     {"fmSetting.MaxImage", www_.EditMaxImage},
                     {"fmSetting.Uchikiri", www_.EditUchikiri}});
    writeChecks(ini, {{"fmSetting.CheckGaibu", www_.CheckGaibu},
                      {"fmSetting.CheckLinkMax", www_.CheckLinkMax},
                      {"fmSetting.CheckProxy", network_.CheckProxy},
                      {"fmSetting.CheckDBSave", picture_.CheckDBSave},
                      {"fmSetting.CheckJpeg", picture_.CheckJPEG},
                      {"fmSetting.CheckGif", picture_.CheckGIF},
                      {"fmSetting.CheckBmp", picture_.CheckBMP},
                      {"fmSetting.CheckSize", picture_.CheckSize},
                      {"fmSetting.CheckHiritsu", picture_.CheckHiritsu},
                      {"fmSetting.CheckFileSave", picture_.CheckFileSave}});
    writeTexts(ini, {{"fmSetting.IPAddress", network_.EditIPAddress},
                     {"fmSetting.Port", network_.EditPort},
                     {"fmSetting.Directory", picture_.EditDirectory},
                     {"fmSetting.Height", network_.EditHeight},
                     {"fmSetting.Width", network_.EditWidth},
                     {"fmSetting.Hiritsu", picture_.EditHiritsu},
                     {"fmSetting.MaxSize", picture_.EditMaxSize},
                     {"fmSetting.MinSize", picture_.EditMinSize}});
}

void TFormSetting::closeEvent(QCloseEvent *event)
{
    ui::guard(report_, [this] { WriteSettings(); });
    event->accept();
}

void TFormSetting::buildFrame()
{
    setWindowTitle(QStringLiteral("ユーザー設定"));
    pageControl_->setObjectName(QStringLiteral("PageControl1"));
    pageControl_->setCurrentWidget(picture_.TabGazou);
    statusBar_->setObjectName(QStringLiteral("StatusBar"));
    statusBar_->setSizeGripEnabled(false);

    auto *menu = new QMenuBar(this);
    QAction *close1 = menu->addAction(QStringLiteral("閉じる(&C)"));
    close1->setObjectName(QStringLiteral("Close1"));
    connect(close1, &QAction::triggered, this, ui::guarded(report_, [this] { close(); }));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 0);
    layout->setMenuBar(menu);
    layout->addWidget(pageControl_);
    layout->addWidget(statusBar_);
    setFixedSize(sizeHint().expandedTo(kClientSize));
    move(kDesignPosition);
}

void TFormSetting::connectHandlers()
{
    const auto onClick = [this](QPushButton *button, auto handler) {
        connect(button, &QPushButton::clicked, this, ui::guarded(report_, handler));
    };
    connect(network_.CheckProxy, &QCheckBox::toggled, this,
            ui::guarded(report_, [this] { ShowProxyControls(); }));
    onClick(hd_.Button3, [this] { chooseFolderInto(*hd_.EditStart); });
    onClick(picture_.Button4, [this] { chooseFolderInto(*picture_.EditDirectory); });
    onClick(picture_.Button5, [this] {
        if (OnChooseDatabase)
            OnChooseDatabase();
    });
    onClick(network_.Button6, [this] { Button6Click(); });
    onClick(picture_.Button7, [this] { Button7Click(); });
}

void TFormSetting::chooseFolderInto(QLineEdit &edit)
{
    if (!OnSelectFolder)
        return;
    if (const std::optional<QString> folder = OnSelectFolder())
        edit.setText(*folder);
}

void TFormSetting::Button6Click()
{
    ApplyProxy();
    showStatus(QStringLiteral("プロキシ設定完了"));
}

void TFormSetting::Button7Click()
{
    const QString folder = picture_.EditDirectory->text();
    if (folder.isEmpty()) {
        messages_.show(QStringLiteral("ディレクトリを指定してください"), {}, ui::Buttons::Ok,
                       ui::Icon::None, this);
        return;
    }
    // One folder only: its parent must exist, and an existing folder is a failure.
    showStatus(QDir().mkdir(folder) ? QStringLiteral("ディレクトリ作成完了")
                                    : QStringLiteral("ディレクトリ作成失敗"));
}

void TFormSetting::showStatus(const QString &text)
{
    statusBar_->panel(0).setText(text);
}

} // namespace collect
