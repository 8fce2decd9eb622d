#pragma once
// A main-window frame of real widgets for the crawler's and the folder scan's tests: the status
// bars, the pages, the combo boxes and the seven HTTP controls the crawler works through, with
// logs that keep their lines.

#include "collect/web/CrawlFrame.h"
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

class CrawlTestFrame final : public core::MainFrame, public CrawlFrame {
public:
    static constexpr int kChannels = 7;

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
    QString TargetDirectory() const override { return directory_.currentText(); }
    QString TargetURL() const override { return url_.currentText(); }
    QComboBox &ComboURL() { return url_; }
    QComboBox &ComboDirectory() override { return directory_; }
    int StopImageIndex() const override { return stopImage_; }
    void setStopImageIndex(int index) override { stopImage_ = index; }
    void StartAnimation() override { animating = true; }
    void StopAnimation() override { animating = false; }
    void ShowChannelAddress(int channel, const QString &address) override { EditHttp(channel).setText(address); }
    void ClearSource() override { memo_.clear(); }
    void ShowSource(const QStringList &lines) override { memo_.setPlainText(lines.join(QLatin1Char('\n'))); }
    // MemoSrc's lines.
    QStringList source() const
    {
        const QString text = memo_.toPlainText();
        return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    }
    void RepaintWindow() override { ++repaints; }

    http::HttpControl &HTTP(int channel) { return http_.at(size_t(channel)); }
    QLineEdit &EditHttp(int channel) { return edits_.at(size_t(channel)); }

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
    std::array<http::HttpControl, kChannels> http_;
    std::array<QLineEdit, kChannels> edits_;
    QPlainTextEdit memo_;
};

} // namespace collect::test
