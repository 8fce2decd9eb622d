#pragma once
// The folder scan alone on the data file and folder tree of FolderTreeTest, reading plain
// options and reporting on a frame of texts: no window.

#include "collect/folder/FolderScan.h"
#include "collect/lists/FileListTable.h"
#include "collect/lists/RunState.h"
#include "core/MainPage.h"
#include "tests/collect/folder/FolderTreeFixture.h"
#include "tests/support/TestOptions.h"
#include "tests/support/TextCrawlFrame.h"

namespace collect::test {

class ScanTest : public FolderTreeTest {
protected:
    // A folder run as the run timer starts it: the stop button shows the run, then the scan.
    void scan(const QString &folder)
    {
        frame.targetDirectory = folder;
        frame.setStopImageIndex(core::kStopRunning);
        folderScan->RunFolderScan();
    }
    QString stb(int panel) const { return frame.stb(panel); }

    static support::TestOptions scanOptions()
    {
        support::TestOptions options;
        options.gif = false;
        options.bmp = true;
        return options;
    }

    support::TextCrawlFrame frame;
    support::TestOptions options = scanOptions();
    RunState run;
    // The item of the file list's order, as the file-list page's RadioHyouji chooses it.
    int listOrder = 0;
    FolderScan scanner{frame, dm3, start.session.database("Photo"), options,
                       [this] { return FileListIndexName(listOrder); }, run};
    FolderScan *folderScan = &scanner;
};

} // namespace collect::test
