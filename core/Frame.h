#pragma once
// What every subsystem's share of the main window needs of its frame, without widgets: the
// logs, the texts of the two status bars and which page is shown.

#include "core/Log.h"
#include "core/MainPage.h"
#include "core/StatusPanels.h"

namespace core {

class Frame : public Log {
public:
    // Results and counts (6 panels); channel n's state on panel n (7 panels).
    virtual StatusPanels &STBPanels() = 0;
    virtual StatusPanels &STAPanels() = 0;
    // Empties STB's panels, STA's panels but channel 6's, and both logs.
    virtual void ClearStatusAndLogs() = 0;

    virtual bool IsPageShown(MainPage page) = 0;
    virtual void ShowPage(MainPage page) = 0;
};

} // namespace core
