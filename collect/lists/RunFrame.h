#pragma once
// What a run of the collector (a crawl, a collect run, a folder scan) and the list commands need
// of the main window, without widgets: the exploration target and the stop button's run state.
// The main window implements it; tests give a frame of their own.

#include "core/Frame.h"

#include <QString>

namespace collect {

class RunFrame : public virtual core::Frame {
public:
    // The exploration target: the web (true) or the local folders.
    virtual bool TargetWWW() const = 0;
    virtual void setTargetWWW(bool web) = 0;
    virtual void ApplyTargetMode() = 0;
    // The folder a scan starts in, as typed into ComboDirectory.
    virtual QString TargetDirectory() const = 0;

    virtual int StopImageIndex() const = 0;
    virtual void setStopImageIndex(int index) = 0;
};

} // namespace collect
