#pragma once
// When a document event asks the window to be redrawn: at each change of state, and for the
// data events between, at most once a tick. A picture arrives in hundreds of data events; a
// redraw of the whole window for each would cost more than the fetch itself.

#include "collect/web/CrawlPace.h"

#include <QElapsedTimer>

namespace collect {

class CrawlFrame;

class RepaintPacer final {
public:
    RepaintPacer(CrawlFrame &frame, CrawlPace pace) : frame_(frame), pace_(pace) {}

    void afterEvent(bool stateChanged);

private:
    CrawlFrame &frame_;
    CrawlPace pace_;
    QElapsedTimer lastRepaint_;
};

} // namespace collect
