/*
 * Redraws the window on a state change, on the first event, or once a tick has passed since the
 * last redraw.
 */
#include "collect/web/RepaintPacer.h"

#include "collect/web/CrawlFrame.h"

namespace collect {

void RepaintPacer::afterEvent(bool stateChanged)
{
    if (!stateChanged && lastRepaint_.isValid() && lastRepaint_.elapsed() < pace_.tickMs)
        return;
    frame_.RepaintWindow();
    lastRepaint_.start();
}

} // namespace collect
