/*
 * Carries out the frame's status-panel and page calls on the widgets the main window supplies.
 */
#include "core/MainFrame.h"

#include "platform/ui/StatusBar.h"

#include <QTabWidget>

namespace core {

// Each panel set keeps the bar accessor rather than the bar, because the pure virtual STB and STA
// cannot be called while this base is being constructed.
MainFrame::MainFrame() : stbPanels_(*this, &MainFrame::STB), staPanels_(*this, &MainFrame::STA) {}

void MainFrame::BarPanels::setText(int panel, const QString &text) { (frame_.*bar_)().panel(panel).setText(text); }

bool MainFrame::IsPageShown(MainPage page) { return PageMain().currentWidget() == &Page(page); }

void MainFrame::ShowPage(MainPage page) { PageMain().setCurrentWidget(&Page(page)); }

} // namespace core
