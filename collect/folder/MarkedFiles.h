#pragma once
// The file list's batch work on marked entries, on its second cursor TaList2: marking every
// entry, and deleting the marked entries together with their files.

#include "collect/lists/DataMd3.h"

namespace collect {

struct DeletionCount {
    // Entries whose file was deleted or was already gone; their rows are deleted.
    int removed = 0;
    // Entries whose file is there but could not be deleted; they keep their row and mark.
    int failed = 0;
};

class MarkedFiles final {
public:
    explicit MarkedFiles(TDM3 &dm3) : dm3_(dm3) {}

    // Every entry marked; TaList2 is left open.
    void MarkAll();
    // Each entry marked exactly "〆": its file deleted, then its row. TaList2 is closed after.
    DeletionCount DeleteMarked();

private:
    TDM3 &dm3_;
};

} // namespace collect
