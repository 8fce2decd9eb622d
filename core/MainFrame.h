#pragma once
// What the subsystems' shares of the main window need of its frame: logs, status bars, pages,
// the exploration target and the combo boxes, the run state shown by the stop button, and the
// HTTP page's controls. The main window implements it; tests may give a frame of their own.

#include "core/LinkMode.h"
#include "core/Log.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QWidget;

namespace http {
class HttpControl;
}
namespace ui {
class StatusBar;
}

namespace core {

// The image index of the stop button is the run state.
enum StopImage : int { kStopRunning = 8, kStopIdle = 9 };

enum class MainPage { Web, Host, Link, LinkImage, List, Http, Log, Photo };

class MainFrame : public Log {
public:
    // Channels 0 (the single fetch) to 6 (the crawler's).
    static constexpr int kChannels = 7;

    // Results and counts (6 panels); channel n's state on panel n (7 panels).
    virtual ui::StatusBar &STB() = 0;
    virtual ui::StatusBar &STA() = 0;
    // Empties STB's panels, STA's panels but channel 6's, and both logs.
    virtual void ClearStatusAndLogs() = 0;

    virtual QTabWidget &PageMain() = 0;
    virtual QWidget &Page(MainPage page) = 0;
    bool IsPageShown(MainPage page);
    void ShowPage(MainPage page);

    // The exploration target: the web (true) or the local folders.
    virtual bool TargetWWW() const = 0;
    virtual void setTargetWWW(bool web) = 0;
    virtual void ApplyTargetMode() = 0;
    // Puts the two target tool buttons on the web without the rest of the target display.
    virtual void ShowWebTargetButtons() = 0;
    virtual QComboBox &ComboURL() = 0;
    virtual QComboBox &ComboDirectory() = 0;

    virtual int StopImageIndex() const = 0;
    virtual void setStopImageIndex(int index) = 0;
    // The tool bar's animation; a failure to start or stop it is ignored.
    virtual void StartAnimation() = 0;
    virtual void StopAnimation() = 0;

    // FModeWords: the status words of the five link modes.
    virtual const core::ModeWords &ModeWords() const = 0;

    // HTTP0..HTTP6, their address boxes (EditHttpURL, EditHttp1..EditHttp6) and the source view.
    virtual http::HttpControl &HTTP(int channel) = 0;
    virtual QLineEdit &EditHttp(int channel) = 0;
    virtual QPlainTextEdit &MemoSrc() = 0;

    // Paints the window now, as the original does after each document event.
    virtual void RepaintNow() = 0;
};

} // namespace core
