#pragma once
// The seven HTTP controls of a frame, as the settings window takes them.

#include "collect/settings/LmSettin.h"
#include "core/MainFrame.h"

namespace collect::test {

inline TFormSetting::HttpControls FrameHttpControls(core::MainFrame &frame)
{
    TFormSetting::HttpControls controls{};
    for (int n = 0; n < core::MainFrame::kChannels; ++n)
        controls[size_t(n)] = &frame.HTTP(n);
    return controls;
}

} // namespace collect::test
