#pragma once
// The commands that empty the collection lists: each list on its own, or all four at once
// together with the status panels and logs.

#include "collect/lists/DataMd3.h"
#include "collect/lists/RunState.h"

namespace collect {

class RunFrame;

class ListCommands final {
public:
    ListCommands(RunFrame &frame, TDM3 &dm3, RunState &run);

    void ButtonHostDeleteClick();
    void ButtonLinkDeleteClick();
    // The picture-address count starts again with the list.
    void ButtonImageDeleteClick();
    void ButtonDBListDeleteClick();
    // Empties the status panels, the logs and all four lists; the next crawl's page search
    // starts at the first row.
    void MenuAllClearClick();

private:
    RunFrame &frame_;
    TDM3 &dm3_;
    RunState &run_;
};

} // namespace collect
