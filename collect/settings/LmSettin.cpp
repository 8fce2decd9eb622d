/*
 * Builds the collection settings window from its four pages, loads each control's value from the
 * settings store, and answers the CollectOptions queries straight from the live controls. One
 * table, storedValues, pairs each store key with its control, so reading on construction and
 * writing on close walk the same list. A variant in each entry picks how that kind of control is
 * read or written. The proxy is the one value pushed outward: ApplyProxy copies it into all seven
 * HTTP controls on construction and when Button6 is pressed. Thrown errors go to report_, built on
 * the message service.
 */
#include "collect/settings/LmSettin.h"

#include "core/CheckSetting.h"
#include "core/FirstWriteError.h"
#include "core/Log.h"
#include "platform/http/HttpControl.h"
#include "platform/settings/IniFile.h"
#include "platform/settings/WholeNumber.h"
#include "platform/ui/GuardedConnector.h"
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

#include <stdexcept>
#include <variant>

namespace collect {
namespace {

// The smallest client size. buildFrame fixes the window at the larger of this and the layout's
// hint, and the status bar's panel takes this width.
constexpr QSize kClientSize(487, 330);
// The window's first position. buildFrame moves it here before ReadSettings runs, so a stored
// position replaces it only when the keys exist.
constexpr QPoint kDesignPosition(518, 105);
// The highest TCP port number; ApplyProxy accepts ports 1 through this.
constexpr int kLastPort = 65535;
// The position keys live in the window section, apart from the other values, which all go in the
// Setting section.
const QString kLeft = QStringLiteral("fmSetting.Left");
const QString kTop = QStringLiteral("fmSetting.Top");

// A single fixed border with the system menu only.
constexpr Qt::WindowFlags kFrame = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
    | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

} // namespace

// One value of the window in the settings store and the control that shows it. When nothing is
// stored, an edit keeps its own text unless `absentText` is given, a check box takes
// `absentChecked`, a radio group its first item and a scroll bar its own position.
struct StoredValue {
    // The key under the Setting section, read as Latin-1.
    const char *name;
    // The alternative held here decides how readValue and writeValue treat the value.
    std::variant<QLineEdit *, QCheckBox *, ui::RadioGroup *, QScrollBar *> control;
    // Read only for check boxes.
    bool absentChecked = false;
    // Read only for edits; null makes the edit's current text the default.
    const char *absentText = nullptr;

    QString key() const { return QString::fromLatin1(name); }
};

namespace {

// Joins the lambdas given to it into one visitor for std::visit, with one overload for each kind
// of control.
template <class... Handlers> struct Overloaded : Handlers... {
    using Handlers::operator()...;
};

// Sets one control from the store, falling back as StoredValue describes. For example, LinkMax
// with nothing stored shows 3, whatever the edit held; a radio group with nothing stored goes to
// item 0.
void readValue(const settings::IniFile &ini, const StoredValue &value)
{
    const QString &section = core::kSettingSection;
    std::visit(Overloaded{
                   [&](QLineEdit *edit) {
                       // The default is taken before setText, so an edit without absentText keeps
                       // the text it was built with when nothing is stored.
                       const QString absent =
                           value.absentText ? QString::fromLatin1(value.absentText) : edit->text();
                       edit->setText(ini.ReadString(section, value.key(), absent));
                   },
                   [&](QCheckBox *box) {
                       box->setChecked(core::ReadCheck(ini, section, value.key(), value.absentChecked));
                   },
                   [&](ui::RadioGroup *radio) { radio->setItemIndex(ini.ReadInteger(section, value.key(), 0)); },
                   [&](QScrollBar *bar) { bar->setValue(ini.ReadInteger(section, value.key(), bar->value())); },
               },
               value.control);
}

// Returns whether the store accepted the write, so WriteSettings can keep the first failure.
bool writeValue(settings::IniFile &ini, const StoredValue &value)
{
    const QString &section = core::kSettingSection;
    return std::visit(
        Overloaded{
            [&](QLineEdit *edit) { return ini.WriteString(section, value.key(), edit->text()); },
            [&](QCheckBox *box) { return core::WriteCheck(ini, section, value.key(), box->isChecked()); },
            [&](ui::RadioGroup *radio) { return ini.WriteInteger(section, value.key(), radio->ItemIndex()); },
            [&](QScrollBar *bar) { return ini.WriteInteger(section, value.key(), bar->value()); },
        },
        value.control);
}

} // namespace

// Members are built in declaration order: report_ exists before the pages that take it, and
// pageControl_ before the pages that add their tabs. That order is also the tab order: www, hd,
// picture, network.
TFormSetting::TFormSetting(ui::MessageService &messages, core::Log &log, const HttpControls &httpControls,
                           QWidget *parent)
    : QWidget(parent, kFrame)
    , messages_(messages)
    , log_(log)
    , report_(ui::errorBox(messages))
    , httpControls_(httpControls)
    , pageControl_(new QTabWidget(this))
    , www_(*pageControl_, report_)
    , hd_(*pageControl_)
    , picture_(*pageControl_, report_)
    , network_(*pageControl_)
    , statusBar_(new ui::StatusBar({kClientSize.width()}, this))
{
    // The design position is set before ReadSettings, whose stored position wins only when
    // present.
    buildFrame();
    connectHandlers();
    // The pages are set up after the read, so group visibility and the HTTP proxy follow the
    // stored values rather than the controls' defaults.
    ReadSettings();
    // A bad stored port is shown like any other error; the window still comes up, values loaded.
    ui::guard(report_, [this] { InitSettingPages(); });
}

// The visibility steps run first and ApplyProxy last, since only ApplyProxy can throw. A bad port
// therefore still leaves every group shown or hidden as its boxes say.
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
    // useProxy_ follows the box at once, so UseProxy changes before ApplyProxy has run.
    useProxy_ = network_.CheckProxy->isChecked();
    network_.ShowAddressControls();
}

void TFormSetting::ApplyProxy()
{
    // useProxy_ is set before the port check. After a throw, UseProxy reports the box's state
    // while the HTTP controls keep their earlier proxy.
    useProxy_ = network_.CheckProxy->isChecked();
    if (!useProxy_) {
        // Address and port stay as they are, for the next time the proxy is switched on.
        for (http::HttpControl *control : httpControls_)
            control->setProxyEnabled(false);
        return;
    }
    const QString portText = network_.EditPort->text();
    const std::optional<int> port = settings::WholeNumber(portText);
    // For example, "8080" passes, while "0", "70000", empty text or non-numeric text throw. No
    // control has changed yet, because the loop comes after this check.
    if (!port || *port < 1 || *port > kLastPort)
        throw std::invalid_argument(
            QStringLiteral("'%1' is not a valid port number").arg(portText).toStdString());
    // Every control gets the same address and port; the address text is passed on as typed.
    for (http::HttpControl *control : httpControls_) {
        control->setProxyEnabled(true);
        control->setProxyAddress(network_.EditIPAddress->text());
        control->setProxyPort(*port);
    }
}

// Built again at each call from the page members; ReadSettings and WriteSettings each walk it
// once. An entry without a fourth field keeps the edit's constructed text when nothing is stored.
std::vector<StoredValue> TFormSetting::storedValues() const
{
    // In the order they are written.
    return {
        {"fmSetting.Speed", www_.ScrollSpeed},
        {"fmSetting.Kekka", hd_.RadioKekka},
        {"fmSetting.KekkaWWW", www_.RadioKekkaWWW},
        {"fmSetting.Start", hd_.EditStart},
        {"fmSetting.StartURL", www_.EditStartURL},
        {"fmSetting.LinkMax", www_.EditLinkMax, false, "3"},
        {"fmSetting.MaxURL", www_.EditMaxURL},
        {"fmSetting.MaxImage", www_.EditMaxImage},
        {"fmSetting.Uchikiri", www_.EditUchikiri},
        {"fmSetting.CheckGaibu", www_.CheckGaibu, true},
        {"fmSetting.CheckLinkMax", www_.CheckLinkMax, true},
        {"fmSetting.CheckProxy", network_.CheckProxy, false},
        {"fmSetting.CheckDBSave", picture_.CheckDBSave, false},
        {"fmSetting.CheckJpeg", picture_.CheckJPEG, true},
        {"fmSetting.CheckGif", picture_.CheckGIF, false},
        {"fmSetting.CheckBmp", picture_.CheckBMP, false},
        {"fmSetting.CheckSize", picture_.CheckSize, true},
        {"fmSetting.CheckHiritsu", picture_.CheckHiritsu, true},
        {"fmSetting.CheckFileSave", picture_.CheckFileSave, true},
        // Both start empty, so their own text is the empty default.
        {"fmSetting.IPAddress", network_.EditIPAddress},
        {"fmSetting.Port", network_.EditPort},
        {"fmSetting.Directory", picture_.EditDirectory},
        {"fmSetting.Height", network_.EditHeight},
        {"fmSetting.Width", network_.EditWidth},
        {"fmSetting.Hiritsu", picture_.EditHiritsu},
        {"fmSetting.MaxSize", picture_.EditMaxSize},
        {"fmSetting.MinSize", picture_.EditMinSize},
    };
}

void TFormSetting::ReadSettings()
{
    // For a missing key, the position defaults to the current x and y, so the design position
    // stays. Width and height pass through unchanged because they are not stored.
    const settings::IniFile ini;
    const QString &window = core::kWindowSection;
    ui::WindowGeometry{ini.ReadInteger(window, kLeft, x()), ini.ReadInteger(window, kTop, y()), width(), height()}
        .restore(*this);
    for (const StoredValue &value : storedValues())
        readValue(ini, value);
    // The speed label is set from the loaded scroll position, since readValue touches only the
    // scroll bar.
    www_.LabelSpeed->setText(QString::number(www_.ScrollSpeed->value()));
    // useProxy_ matches the loaded box even if the port check in InitSettingPages later throws.
    useProxy_ = network_.CheckProxy->isChecked();
}

void TFormSetting::WriteSettings()
{
    // keep holds the reason of the first write that failed. Every write is still attempted after a
    // failure, because each one is made before keep sees it.
    settings::IniFile ini;
    core::FirstWriteError failure(ini);
    failure.keep(ini.WriteInteger(core::kWindowSection, kLeft, x()));
    failure.keep(ini.WriteInteger(core::kWindowSection, kTop, y()));
    for (const StoredValue &value : storedValues())
        failure.keep(writeValue(ini, value));
    // The window closes all the same; one line says why its values were not kept.
    if (!failure.reason().isEmpty())
        log_.LogError(failure.reason());
}

namespace {

// Takes the edit's text as shown; a text with no value is passed on, and the caller decides what
// it means.
NumberOption numberIn(const QLineEdit &edit) { return NumberOption::of(edit.text()); }

} // namespace

// Each option reads its control at call time, so a reader sees an edit's new text at once, without
// any saving.
NumberOption TFormSetting::MaxURL() const { return numberIn(*www_.EditMaxURL); }
NumberOption TFormSetting::MaxImage() const { return numberIn(*www_.EditMaxImage); }
NumberOption TFormSetting::Uchikiri() const { return numberIn(*www_.EditUchikiri); }
bool TFormSetting::FollowExternal() const { return www_.CheckGaibu->isChecked(); }
NumberOption TFormSetting::LinkMax() const { return numberIn(*www_.EditLinkMax); }
int TFormSetting::Speed() const { return www_.ScrollSpeed->value(); }
int TFormSetting::KekkaWWW() const { return www_.RadioKekkaWWW->ItemIndex(); }
int TFormSetting::Kekka() const { return hd_.RadioKekka->ItemIndex(); }
bool TFormSetting::SaveToFiles() const { return picture_.CheckFileSave->isChecked(); }
QString TFormSetting::PictureFolder() const { return picture_.EditDirectory->text(); }
QString TFormSetting::HomeAddress() const { return www_.EditStartURL->text(); }
bool TFormSetting::SaveToDatabase() const { return picture_.CheckDBSave->isChecked(); }
bool TFormSetting::CollectJpeg() const { return picture_.CheckJPEG->isChecked(); }
bool TFormSetting::CollectGif() const { return picture_.CheckGIF->isChecked(); }
bool TFormSetting::CollectBmp() const { return picture_.CheckBMP->isChecked(); }
bool TFormSetting::LimitSize() const { return picture_.CheckSize->isChecked(); }
NumberOption TFormSetting::MinSize() const { return numberIn(*picture_.EditMinSize); }
NumberOption TFormSetting::MaxSize() const { return numberIn(*picture_.EditMaxSize); }
bool TFormSetting::LimitRatio() const { return picture_.CheckHiritsu->isChecked(); }
NumberOption TFormSetting::Hiritsu() const { return numberIn(*picture_.EditHiritsu); }

// Typed values are kept; the window is only shown, turned to the picture page and brought to the
// front.
void TFormSetting::ShowPictureOptions()
{
    show();
    pageControl_->setCurrentWidget(picture_.TabGazou);
    raise();
}

void TFormSetting::closeEvent(QCloseEvent *event)
{
    // Guarded so that a throw while writing is reported and the close still goes ahead.
    ui::guard(report_, [this] { WriteSettings(); });
    event->accept();
}

void TFormSetting::buildFrame()
{
    setWindowTitle(QStringLiteral("ユーザー設定"));
    pageControl_->setObjectName(QStringLiteral("PageControl1"));
    // The picture page is the one shown when the window first opens.
    pageControl_->setCurrentWidget(picture_.TabGazou);
    statusBar_->setObjectName(QStringLiteral("StatusBar"));
    statusBar_->setSizeGripEnabled(false);

    auto *menu = new QMenuBar(this);
    QAction *close1 = menu->addAction(QStringLiteral("閉じる(&C)"));
    close1->setObjectName(QStringLiteral("Close1"));
    // The menu item goes through close(), so closeEvent still writes the settings.
    connect(close1, &QAction::triggered, this, ui::guarded(report_, [this] { close(); }));

    auto *layout = new QVBoxLayout(this);
    // No bottom margin, so the status bar sits on the window's lower edge.
    layout->setContentsMargins(4, 4, 4, 0);
    layout->setMenuBar(menu);
    layout->addWidget(pageControl_);
    layout->addWidget(statusBar_);
    // Fixed at the larger size in each direction: a hint of 500 by 300 gives 500 by 330.
    setFixedSize(sizeHint().expandedTo(kClientSize));
    move(kDesignPosition);
}

void TFormSetting::connectHandlers()
{
    // Handlers connected through `on` run guarded by report_, like the menu's close.
    const ui::GuardedConnector on(this, report_);
    // Toggling the proxy only shows or hides the address controls; the HTTP controls change only
    // through Button6.
    on(network_.CheckProxy, &QCheckBox::toggled, &TFormSetting::ShowProxyControls);
    on(hd_.Button3, &QPushButton::clicked, [this] { chooseFolderInto(*hd_.EditStart); });
    on(picture_.Button4, &QPushButton::clicked, [this] { chooseFolderInto(*picture_.EditDirectory); });
    on(picture_.Button5, &QPushButton::clicked, [this] {
        if (OnChooseDatabase)
            OnChooseDatabase();
    });
    on(network_.Button6, &QPushButton::clicked, &TFormSetting::Button6Click);
    on(picture_.Button7, &QPushButton::clicked, &TFormSetting::Button7Click);
}

// When no chooser is set or the user cancels, the edit keeps its text.
void TFormSetting::chooseFolderInto(QLineEdit &edit)
{
    if (!OnSelectFolder)
        return;
    if (const std::optional<QString> folder = OnSelectFolder())
        edit.setText(*folder);
}

void TFormSetting::Button6Click()
{
    // A bad port makes ApplyProxy throw, so the completion status is not shown.
    ApplyProxy();
    showStatus(QStringLiteral("プロキシ設定完了"));
}

void TFormSetting::Button7Click()
{
    const QString folder = picture_.EditDirectory->text();
    // An empty folder text is refused before mkdir is tried.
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
    // The bar was built with a single panel width, the client width, and the text goes to its
    // first panel.
    statusBar_->panel(0).setText(text);
}

} // namespace collect
