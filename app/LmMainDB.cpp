/*
 * Builds and runs the main window: the menus, tool bar, system strip, page tabs and two numbered
 * status bars are stacked in one central frame, and the database pages are attached to the photo
 * tab. Start-up goes through the constructor, then FormCreate, which reads the saved values,
 * applies them and runs InitMainWindow. Closing emits closing, saves the values back and emits
 * closed. The target switch keeps FTargetWWW and leaves the display to ApplyTargetMode, and the
 * remaining methods give other parts reach to the tool bar, status bars, logs and HTTP page.
 */
#include "app/LmMainDB.h"

#include "app/Animation.h"
#include "app/HttpPage.h"
#include "app/ImageToolButton.h"
#include "app/LogPage.h"
#include "app/MainMenus.h"
#include "app/MainPages.h"
#include "app/MainToolBar.h"
#include "app/MainWindowValues.h"
#include "app/ProgramFiles.h"
#include "app/ToolImages.h"
#include "collect/lists/DataMd3.h"
#include "core/LocalFiles.h"
#include "collect/lists/RunState.h"
#include "database/pages/DatabasePages.h"
#include "database/pages/DatabaseTab.h"
#include "platform/db/Session.h"
#include "platform/settings/IniFile.h"
#include "platform/ui/Guard.h"
#include "platform/ui/GuardedConnector.h"
#include "platform/ui/StatusBar.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Widths of STB's six panels. kResultTexts has one entry for each of them, since numberedBar reads
// texts[panel] for every panel.
const QList<int> kResultPanels{100, 85, 85, 85, 260, 50};
// One panel of width 90 for each of the seven HTTP channels.
const QList<int> kChannelPanels(HttpPage::kChannels, 90);

// The widest texts the panels show, by panel number: counts at six digits, byte counts at the
// largest picture. Addresses and paths are left to be cut.
const QString kCount = QStringLiteral("100000");
const QString kBytes = QStringLiteral("Bytes: ") + QString::number(core::kLargestPictureBytes);
// Each panel's list holds the texts it can show, and the panel is fitted to them. The fifth panel
// gets no texts to fit.
const QList<QStringList> kResultTexts{
    {QStringLiteral("検索完了 : %1 件").arg(kCount), QStringLiteral("削除完了 : %1 件").arg(kCount),
     QStringLiteral("URL Max : ") + kCount, QStringLiteral("All Timer End"), QStringLiteral("イメージ転送中"),
     QStringLiteral("画像表示完了")},
    {QStringLiteral("リンク : %1件").arg(kCount)},
    {QStringLiteral("画像 : %1件").arg(kCount), QStringLiteral("イメージ : %1件").arg(kCount)},
    {kBytes, QStringLiteral("Image Max : ") + kCount, QStringLiteral("探索中止")},
    {},
    {kCount + QStringLiteral(" 秒"), kBytes}};
// Every channel panel shares this same set of words.
const QStringList kChannelWords{QStringLiteral("No More Timer"), QStringLiteral("START"), QStringLiteral("IMAGE"),
                                QStringLiteral("TEXT"), QStringLiteral("----")};
const QList<QStringList> kChannelTexts(HttpPage::kChannels, kChannelWords);
// The height of the system strip once the window has started: its button is out of sight.
constexpr int kSystemStripHidden = 4;

// Creates a status bar with one sunken panel per width and fits each panel to its texts. texts
// must have at least as many entries as there are panels.
ui::StatusBar *numberedBar(const QString &name, const QList<int> &panels, const QList<QStringList> &texts,
                           QWidget *parent)
{
    auto *bar = new ui::StatusBar(panels, parent);
    bar->setObjectName(name);
    bar->setSizeGripEnabled(false);
    for (int panel = 0; panel < bar->panelCount(); ++panel) {
        bar->panel(panel).setFrameStyle(QFrame::Panel | QFrame::Sunken);
        bar->panel(panel).fitTexts(texts[panel]);
    }
    return bar;
}

} // namespace

// menus_ is built in the initialiser list so that setMenuBar can take its MainMenu1 below.
TFormMain::TFormMain(ui::MessageService &messages, db::Session &session, collect::TDM3 &dm3,
                     collect::RunState &run, database::TDM &dm, database::PhotoDatabase &photo)
    : messages_(messages)
    , session_(session)
    , dm3_(dm3)
    , run_(run)
    , menus_(std::make_unique<MainMenus>(this))
{
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(QStringLiteral("Lumadex"));
    setWindowIcon(programIcon());
    setMenuBar(menus_->MainMenu1);

    // Every part of the window is a child of frame, which becomes the central widget, so the main
    // window owns them all.
    auto *frame = new QWidget(this);
    tools_ = new MainToolBar(frame);
    QWidget *strip = buildSystemStrip(frame);
    PageMain_ = new MainPages(frame);
    // STB shows run results and STA one panel per HTTP channel. STA is hidden by InitMainWindow
    // and reappears with the system view.
    STB_ = numberedBar(QStringLiteral("STB"), kResultPanels, kResultTexts, frame);
    STA_ = numberedBar(QStringLiteral("STA"), kChannelPanels, kChannelTexts, frame);
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tools_);
    layout->addWidget(strip);
    layout->addWidget(PageMain_, 1);
    layout->addWidget(STB_);
    layout->addWidget(STA_);
    setCentralWidget(frame);
    // The database pages need the photo tab's controls and STB, so they are made after both exist.
    photoPages_ = std::make_unique<database::DatabasePages>(PageMain_->TabPhoto->controls(), *this, *STB_,
                                                            messages_, dm, photo);

    // A fixed starting place and size. FormCreate later restores the saved geometry over them.
    move(267, 50);
    resize(689, 636);
    connectTargetSwitch();
    // Button3 exists only once buildSystemStrip has run above, so this connection must come after
    // it.
    connect(Button3, &QPushButton::clicked, this, ui::guarded(messages_, [this] { ShowSystemView(); }));
}

TFormMain::~TFormMain() = default;

// The button sits below the strip's top edge, so the collapsed strip is a plain gap in
// which the button still counts as shown and its Alt+Y still presses it.
QWidget *TFormMain::buildSystemStrip(QWidget *parent)
{
    PanelSystem = new QWidget(parent);
    PanelSystem->setObjectName(QStringLiteral("PanelSystem"));
    Button3 = new QPushButton(QStringLiteral("System(&Y)"), PanelSystem);
    Button3->setObjectName(QStringLiteral("Button3"));
    // Example: a button 24 high placed at y 4 ends at bottom 27, so the strip starts 28 high and
    // shows the whole button. InitMainWindow later cuts it to 4.
    Button3->setGeometry(QRect(QPoint(0, kSystemStripHidden), Button3->sizeHint()));
    PanelSystem->setFixedHeight(Button3->geometry().bottom() + 1);
    return PanelSystem;
}

// Each of the four controls selects its own target; none of them toggles.
void TFormMain::connectTargetSwitch()
{
    const ui::GuardedConnector on(this, messages_);
    // select(web) returns a new handler with web fixed at the time it is connected.
    const auto select = [this](bool web) { return [this, web] { selectTarget(web); }; };
    on(tools_->ToolBtWWW, &QToolButton::clicked, select(true));
    on(tools_->ToolBtHard, &QToolButton::clicked, select(false));
    on(menus_->MenuWWW, &QAction::triggered, select(true));
    on(menus_->MenuHard, &QAction::triggered, select(false));
}

void TFormMain::selectTarget(bool web)
{
    FTargetWWW = web;
    ApplyTargetMode();
}

void TFormMain::FormCreate()
{
    // The values are read once and applied. Their database name then chooses where the database
    // tabs start, through InitMainWindow.
    const MainWindowValues values = MainWindowValues::read(settings::IniFile(), currentValues());
    applyValues(values);
    InitMainWindow(values.dbName);
}

void TFormMain::closeEvent(QCloseEvent *event)
{
    // closing is emitted before saving, so a crawler run still going is stopped (see
    // connectCrawler) while the window's values are still in place.
    emit closing();
    // A throw from FormClose is shown as a message, and the close still goes ahead.
    ui::guard(messages_, [this] { FormClose(); });
    event->accept();
    emit closed();
}

void TFormMain::FormClose()
{
    session_.RemoveAllPasswords();
    settings::IniFile ini;
    const QString failure = currentValues().write(ini);
    // A failed write comes back as text and goes to the error log rather than a message box.
    if (!failure.isEmpty())
        LogError(failure);
}

MainWindowValues TFormMain::currentValues() const
{
    MainWindowValues values;
    values.geometry = ui::WindowGeometry::of(*this);
    values.maximised = isMaximized();
    values.directory = tools_->ComboDirectory->currentText();
    values.url = tools_->ComboURL->currentText();
    values.dbName = PageMain_->TabPhoto->EditDBName->text();
    values.targetWWW = tools_->ToolBtWWW->isChecked();
    values.autoDisp = FAutoDisp;
    values.checkSakujo = PageMain_->CheckSakujo->isChecked();
    values.exportDirectory = FExportDirectory;
    // One width per stored column: the fixed size of queryWidths sets how many grid columns are
    // read.
    for (size_t column = 0; column < values.queryWidths.size(); ++column)
        values.queryWidths[column] = PageMain_->TabPhoto->DBGridQuery->columnWidth(int(column));
    return values;
}

void TFormMain::applyValues(const MainWindowValues &values)
{
    values.geometry.restore(*this);
    // Only the maximised bit changes; other window-state flags are kept as they are.
    setWindowState(values.maximised ? windowState() | Qt::WindowMaximized
                                    : windowState() & ~Qt::WindowMaximized);
    tools_->ComboDirectory->setCurrentText(values.directory);
    tools_->ComboURL->setCurrentText(values.url);
    PageMain_->TabPhoto->EditDBName->setText(values.dbName);
    // FTargetWWW is only stored here. It is shown later by InitMainWindow's call to
    // ApplyTargetMode.
    FTargetWWW = values.targetWWW;
    FAutoDisp = values.autoDisp;
    PageMain_->CheckSakujo->setChecked(values.checkSakujo);
    FExportDirectory = values.exportDirectory;
    for (size_t column = 0; column < values.queryWidths.size(); ++column)
        PageMain_->TabPhoto->DBGridQuery->setColumnWidth(int(column), values.queryWidths[column]);
}

void TFormMain::InitMainWindow(const QString &lastName)
{
    // A fresh start: links are followed and collect mode is off.
    run_.FFollowLinks = true;
    run_.FCollectMode = false;
    PageMain_->setCurrentWidget(PageMain_->TabList);
    // The diagnostic HTTP and log pages and STA stay hidden until the System button shows them
    // through ShowSystemView.
    PageMain_->setPageVisible(PageMain_->TabHTTP, false);
    PageMain_->setPageVisible(PageMain_->TabLog, false);
    STA_->hide();
    PanelSystem->setFixedHeight(kSystemStripHidden);
    FModeWords = core::standardModeWords();
    // Without the animation file, or with one that cannot play, the area stays blank and
    // StartAnimation does nothing.
    tools_->Animate1->setFileName(ProgramFile(kAnimationFileName));
    PageMain_->setPageVisible(PageMain_->TabURL, false);
    // The file list stands on its last row when the window first shows. A list that could not
    // be opened has had its error shown already; a walk that fails is reported on its own, and
    // the window is laid out in full either way.
    if (dm3_.TaList.Active())
        ui::guard(messages_, [this] { dm3_.CountRows(dm3_.TaList); });
    // The four run counters start at zero each time the window is initialised.
    run_.FFoundCount = 0;
    run_.FListedCount = 0;
    run_.FDownloadCount = 0;
    run_.FLinkCursor = 0;
    // Applies the target read at start-up. On the local target this also brings the list tab
    // forward.
    ApplyTargetMode();
    // Run last, so the database tabs open on the last-used database name.
    photoPages_->InitPhotoTabs(lastName);
}

void TFormMain::ApplyTargetMode()
{
    // Only the local target forces the list tab; the web target leaves the current page as it is.
    if (!FTargetWWW)
        PageMain_->setCurrentWidget(PageMain_->TabList);
    tools_->showTarget(FTargetWWW);
    menus_->showTarget(FTargetWWW);
}

void TFormMain::ShowSystemView()
{
    // Undoes the hiding of these two pages and STA done in InitMainWindow.
    PageMain_->setPageVisible(PageMain_->TabHTTP, true);
    PageMain_->setPageVisible(PageMain_->TabLog, true);
    STA_->show();
}

void TFormMain::LogNormal(const QString &text)
{
    PageMain_->TabLog->MemoLog->appendPlainText(text);
}

void TFormMain::LogError(const QString &text)
{
    PageMain_->TabLog->MemoError->appendPlainText(text);
}

void TFormMain::ClearStatusAndLogs()
{
    for (int panel = 0; panel < STB_->panelCount(); ++panel)
        STB_->panel(panel).clear();
    // Channel 6's panel keeps its text.
    for (int panel = 0; panel < STA_->panelCount() - 1; ++panel)
        STA_->panel(panel).clear();
    PageMain_->TabLog->MemoLog->clear();
    PageMain_->TabLog->MemoError->clear();
}

QTabWidget &TFormMain::PageMain() { return *PageMain_; }

// Maps each main page to its tab. A value outside the listed cases falls past the switch to the
// list tab.
QWidget &TFormMain::Page(core::MainPage page)
{
    switch (page) {
    case core::MainPage::Web: return *PageMain_->TabWeb;
    case core::MainPage::Host: return *PageMain_->TabHost;
    case core::MainPage::Link: return *PageMain_->TabLink;
    case core::MainPage::LinkImage: return *PageMain_->TabLinkImage;
    case core::MainPage::List: return *PageMain_->TabList;
    case core::MainPage::Http: return *PageMain_->TabHTTP;
    case core::MainPage::Log: return *PageMain_->TabLog;
    case core::MainPage::Photo: return *PageMain_->TabPhoto;
    }
    return *PageMain_->TabList;
}

void TFormMain::ShowWebTargetButtons()
{
    tools_->ToolBtWWW->setChecked(true);
    tools_->ToolBtHard->setChecked(false);
}

QComboBox &TFormMain::ComboURL() { return *tools_->ComboURL; }

QComboBox &TFormMain::ComboDirectory() { return *tools_->ComboDirectory; }

QString TFormMain::TargetURL() const { return tools_->ComboURL->currentText(); }

QString TFormMain::TargetDirectory() const { return tools_->ComboDirectory->currentText(); }

// The stop button's image index also tells whether a run is going, as connectCrawler's closing
// check relies on.
int TFormMain::StopImageIndex() const { return tools_->BtStop->ImageIndex(); }

void TFormMain::setStopImageIndex(int index) { tools_->BtStop->setImageIndex(index); }

void TFormMain::StartAnimation() { tools_->Animate1->start(); }

void TFormMain::StopAnimation() { tools_->Animate1->stop(); }

http::HttpControl &TFormMain::HTTP(int channel) { return PageMain_->TabHTTP->HTTP(channel); }

void TFormMain::ShowChannelAddress(int channel, const QString &address)
{
    PageMain_->TabHTTP->EditHttp(channel).setText(address);
}

void TFormMain::ClearSource() { PageMain_->TabHTTP->MemoSrc->clear(); }

void TFormMain::ShowSource(const QStringList &lines) { PageMain_->TabHTTP->ShowSource(lines); }
