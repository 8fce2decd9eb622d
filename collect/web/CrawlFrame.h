#pragma once
// What the crawler needs of the main window beyond a run's frame, without widgets: the start
// address, the tool bar's animation, the HTTP page's address boxes and source view, and the
// redraw after a document event.

#include "collect/lists/RunFrame.h"

#include <QString>
#include <QStringList>

namespace collect {

class CrawlFrame : public RunFrame {
public:
    // The address a crawl starts from, as typed into ComboURL.
    virtual QString TargetURL() const = 0;
    // A failure to start or stop it is ignored.
    virtual void StartAnimation() = 0;
    virtual void StopAnimation() = 0;
    // Channel n's address box: EditHttpURL (0), EditHttp1..EditHttp6.
    virtual void ShowChannelAddress(int channel, const QString &address) = 0;
    // Empties MemoSrc, the source view, as a document begins.
    virtual void ClearSource() = 0;
    // Shows a fetched page's source in MemoSrc, one line each.
    virtual void ShowSource(const QStringList &lines) = 0;
    // Asks for the window to be redrawn after a document event. The redraw comes on a later
    // turn of the event loop, once for any number of asks, so a streaming body never holds the
    // window.
    virtual void RepaintWindow() = 0;
};

} // namespace collect
