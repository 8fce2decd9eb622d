#pragma once
// The main window's frame as the subsystems' pages see it: the status bars and pages as widgets,
// and the folder box. The main window implements it; tests may give a frame of their own.

#include "core/Frame.h"

class QComboBox;
class QTabWidget;
class QWidget;

namespace ui {
class StatusBar;
}

namespace core {

class MainFrame : public virtual Frame {
public:
    MainFrame();
    MainFrame(const MainFrame &) = delete;
    MainFrame &operator=(const MainFrame &) = delete;

    virtual ui::StatusBar &STB() = 0;
    virtual ui::StatusBar &STA() = 0;
    StatusPanels &STBPanels() final { return stbPanels_; }
    StatusPanels &STAPanels() final { return staPanels_; }

    virtual QTabWidget &PageMain() = 0;
    virtual QWidget &Page(MainPage page) = 0;
    bool IsPageShown(MainPage page) final;
    void ShowPage(MainPage page) final;

    virtual QComboBox &ComboDirectory() = 0;

private:
    // The texts of STB or STA, looked up when set, as the bars are the implementer's.
    class BarPanels final : public StatusPanels {
    public:
        BarPanels(MainFrame &frame, ui::StatusBar &(MainFrame::*bar)()) : frame_(frame), bar_(bar) {}
        void setText(int panel, const QString &text) override;

    private:
        MainFrame &frame_;
        ui::StatusBar &(MainFrame::*bar_)();
    };

    BarPanels stbPanels_;
    BarPanels staPanels_;
};

} // namespace core
