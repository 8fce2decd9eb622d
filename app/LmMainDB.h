#pragma once
// app: the program's start-up, its main window frame and the about box. The main window is
// the frame only (menus, tool bar, pages, status bars, logs, the exploration target); each
// subsystem's share of it lives in that subsystem's own classes, which the start-up wires in.

#include "collect/web/CrawlFrame.h"
#include "core/LinkMode.h"
#include "core/MainFrame.h"

#include <QMainWindow>
#include <memory>

class MainMenus;
class MainPages;
class MainToolBar;
struct MainWindowValues;
class QPushButton;

namespace collect {
struct RunState;
class TDM3;
}
namespace database {
class DatabasePages;
class PhotoDatabase;
class TDM;
}
namespace db {
class Session;
}
namespace http {
class HttpControl;
}
namespace ui {
class MessageService;
class StatusBar;
}

class TFormMain final : public QMainWindow, public core::MainFrame, public collect::CrawlFrame {
    Q_OBJECT
public:
    // Builds the window hidden, in its design state; FormCreate brings it to its start-up state.
    TFormMain(ui::MessageService &messages, db::Session &session, collect::TDM3 &dm3, collect::RunState &run,
              database::TDM &dm, database::PhotoDatabase &photo);
    ~TFormMain() override;

    // Restores the stored values, then InitMainWindow.
    void FormCreate();

    void LogNormal(const QString &text) override;
    void LogError(const QString &text) override;
    void ClearStatusAndLogs() override;
    // Shows the current target (FTargetWWW) on every control that depends on it.
    void ApplyTargetMode() override;
    // Shows the HTTP and Log pages and the channel status bar, for the rest of the run.
    void ShowSystemView();

    ui::StatusBar &STB() override { return *STB_; }
    ui::StatusBar &STA() override { return *STA_; }
    QTabWidget &PageMain() override;
    QWidget &Page(core::MainPage page) override;
    bool TargetWWW() const override { return FTargetWWW; }
    void setTargetWWW(bool web) override { FTargetWWW = web; }
    bool AutoDisp() const { return FAutoDisp; }
    void setAutoDisp(bool on) { FAutoDisp = on; }
    void ShowWebTargetButtons();
    QComboBox &ComboURL();
    QComboBox &ComboDirectory() override;
    QString TargetURL() const override;
    QString TargetDirectory() const override;
    int StopImageIndex() const override;
    void setStopImageIndex(int index) override;
    void StartAnimation() override;
    void StopAnimation() override;
    const core::ModeWords &ModeWords() const { return FModeWords; }
    http::HttpControl &HTTP(int channel);
    void ShowChannelAddress(int channel, const QString &address) override;
    void ClearSource() override;
    void ShowSource(const QStringList &lines) override;
    void RepaintWindow() override { update(); }
    // The folder the picture export dialog starts in.
    const QString &ExportDirectory() const { return FExportDirectory; }
    void setExportDirectory(const QString &folder) { FExportDirectory = folder; }

    MainMenus &Menus() const { return *menus_; }
    MainToolBar &Tools() const { return *tools_; }
    MainPages &Pages() const { return *PageMain_; }
    database::DatabasePages &PhotoPages() const { return *photoPages_; }

signals:
    // The window is about to close: what runs in it stops before anything is saved or freed.
    void closing();
    // The window has closed; the program ends with it.
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *buildSystemStrip(QWidget *parent);
    void connectTargetSwitch();
    void FormClose();
    // lastName: the database that was open last, which the name box shows.
    void InitMainWindow(const QString &lastName);
    void selectTarget(bool web);
    MainWindowValues currentValues() const;
    void applyValues(const MainWindowValues &values);

    ui::MessageService &messages_;
    db::Session &session_;
    collect::TDM3 &dm3_;
    collect::RunState &run_;

    std::unique_ptr<MainMenus> menus_;
    MainToolBar *tools_;
    QWidget *PanelSystem;
    QPushButton *Button3;
    MainPages *PageMain_;
    ui::StatusBar *STB_;
    ui::StatusBar *STA_;
    std::unique_ptr<database::DatabasePages> photoPages_;

    bool FTargetWWW = false;
    // The file-list page's "自動表示", kept here from start to close.
    bool FAutoDisp = true;
    core::ModeWords FModeWords;
    QString FExportDirectory;
};
