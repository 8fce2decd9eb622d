#pragma once
// The seven HTTP controls of a frame, as the settings window takes them.

#include "collect/settings/LmSettin.h"
#include "tests/support/CrawlTestFrame.h"

namespace collect::test {

inline TFormSetting::HttpControls FrameHttpControls(CrawlTestFrame &frame)
{
    TFormSetting::HttpControls controls{};
    for (int n = 0; n < CrawlTestFrame::kChannels; ++n)
        controls[size_t(n)] = &frame.HTTP(n);
    return controls;
}

} // namespace collect::test
