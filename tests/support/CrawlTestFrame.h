#pragma once
// A main-window frame of real widgets for the crawler's tests: the status bars, the pages, the
// combo boxes and the seven HTTP controls the crawler works through, with logs that keep their
// lines.

#include "core/MainFrame.h"
#include "platform/http/HttpControl.h"
#include "platform/ui/StatusBar.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTabWidget>

#include <array>
#include <functional>
#include <map>

namespace collect::test {

class CrawlTestFrame final : public core::MainFrame {
public:
    CrawlTestFrame();

    // Lets a test fail the handler that logs an error, as an error escaping it would.
    std::function<void(const QString &)> OnLogError;

    void LogNormal(const QString &text) override { normal << text; }
    void LogError(const QString &text) override
    {
        errors << text;
        if (OnLogError)
            OnLogError(text);
    }
    ui::StatusBar &STB() override { return stb_; }
    ui::StatusBar &STA() override { return sta_; }
    void ClearStatusAndLogs() override;
    QTabWidget &PageMain() override { return tabs_; }
    QWidget &Page(core::MainPage page) override { return *pages_.at(page); }
    bool TargetWWW() const override { return targetWWW_; }
    void setTargetWWW(bool web) override { targetWWW_ = web; }
    void ApplyTargetMode() override;
    void ShowWebTargetButtons() override {}
    QComboBox &ComboURL() override { return url_; }
    QComboBox &ComboDirectory() override { return directory_; }
    int StopImageIndex() const override { return stopImage_; }
    void setStopImageIndex(int index) override { stopImage_ = index; }
    void StartAnimation() override { animating = true; }
    void StopAnimation() override { animating = false; }
    const core::ModeWords &ModeWords() const override { return words_; }
    http::HttpControl &HTTP(int channel) override { return http_.at(size_t(channel)); }
    QLineEdit &EditHttp(int channel) override { return edits_.at(size_t(channel)); }
    QPlainTextEdit &MemoSrc() override { return memo_; }
    void RepaintNow() override { ++repaints; }

    // Trusts the test server's certificate on every control.
    void trustTestCertificate();
    QString stb(int panel) { return stb_.panel(panel).text(); }
    QString sta(int panel) { return sta_.panel(panel).text(); }

    QStringList normal;
    QStringList errors;
    bool animating = false;
    int repaints = 0;
    // How often the target was applied to the window.
    int targetApplied = 0;

private:
    QTabWidget tabs_;
    std::map<core::MainPage, QWidget *> pages_;
    ui::StatusBar stb_{{100, 85, 85, 85, 260, 50}};
    ui::StatusBar sta_{QList<int>(7, 90)};
    QComboBox url_;
    QComboBox directory_;
    bool targetWWW_ = true;
    int stopImage_ = core::kStopIdle;
    core::ModeWords words_ = core::standardModeWords();
    std::array<http::HttpControl, kChannels> http_;
    std::array<QLineEdit, kChannels> edits_;
    QPlainTextEdit memo_;
};

} // namespace collect::test
