/*
 * Implements CrawlFrame with plain members instead of a window. Logs go into string lists, the STB
 * and STA status panels are maps from panel number to text, and the page, target mode, stop index,
 * animation, channel addresses and source are fields a test presets or reads. ApplyTargetMode and
 * RepaintWindow do nothing.
 */
#pragma once
// A crawler's frame of texts only, for tests of the crawler's rules without a window: the
// status panels, the logs and the run state as plain values.

#include "collect/web/CrawlFrame.h"

#include <QStringList>

#include <map>

namespace support {

class TextCrawlFrame final : public collect::CrawlFrame {
public:
    void LogNormal(const QString &text) override { normal << text; }
    void LogError(const QString &text) override { errors << text; }
    core::StatusPanels &STBPanels() override { return stb_; }
    core::StatusPanels &STAPanels() override { return sta_; }
    // As the main window does: channel 6's panel keeps its text.
    void ClearStatusAndLogs() override
    {
        stb_.texts.clear();
        // Only the STA entry keyed 6 survives; every STB text and both logs are emptied whole.
        std::erase_if(sta_.texts, [](const auto &entry) { return entry.first != 6; });
        normal.clear();
        errors.clear();
    }
    // True only for the page last given to ShowPage, which is Web until the first call.
    bool IsPageShown(core::MainPage page) override { return page == shownPage; }
    void ShowPage(core::MainPage page) override { shownPage = page; }
    bool TargetWWW() const override { return targetWWW; }
    void setTargetWWW(bool web) override { targetWWW = web; }
    void ApplyTargetMode() override {}
    QString TargetDirectory() const override { return targetDirectory; }
    int StopImageIndex() const override { return stopImage; }
    void setStopImageIndex(int index) override { stopImage = index; }
    QString TargetURL() const override { return targetURL; }
    void StartAnimation() override { animating = true; }
    void StopAnimation() override { animating = false; }
    // A later address for the same channel replaces the earlier one.
    void ShowChannelAddress(int channel, const QString &address) override { channelAddress[channel] = address; }
    void ClearSource() override { source.clear(); }
    // Replaces the whole source rather than adding lines to it.
    void ShowSource(const QStringList &lines) override { source = lines; }
    void RepaintWindow() override {}

    // A panel never set, or removed by ClearStatusAndLogs, reads as an empty QString.
    QString stb(int panel) const { return stb_.text(panel); }
    QString sta(int panel) const { return sta_.text(panel); }

    QStringList normal;
    QStringList errors;
    core::MainPage shownPage = core::MainPage::Web;
    bool targetWWW = true;
    QString targetDirectory;
    QString targetURL;
    int stopImage = core::kStopIdle;
    bool animating = false;
    std::map<int, QString> channelAddress;
    QStringList source;

private:
    // Private, so tests read panel texts only through stb() and sta().
    struct Panels final : core::StatusPanels {
        void setText(int panel, const QString &text) override { texts[panel] = text; }
        QString text(int panel) const
        {
            const auto found = texts.find(panel);
            return found == texts.end() ? QString() : found->second;
        }
        std::map<int, QString> texts;
    };
    Panels stb_;
    Panels sta_;
};

} // namespace support
