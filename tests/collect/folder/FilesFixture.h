#pragma once
// The folder scan and the file-list page as the program wires them, with a settings window and
// a test frame of their own, on the data file and folder tree of FolderTreeTest.

#include "collect/folder/FolderFiles.h"
#include "collect/folder/LmSelDir.h"
#include "collect/lists/RunState.h"
#include "collect/settings/LmSettin.h"
#include "platform/ui/MessageBox.h"
#include "tests/collect/folder/FolderTreeFixture.h"
#include "tests/support/CrawlTestFrame.h"
#include "tests/support/MessageAnswerer.h"
#include "viewers/ViewWindows.h"

#include <QByteArray>
#include <QCheckBox>
#include <QDateTime>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>

namespace collect::test {

class FilesTest : public FolderTreeTest {
protected:
    void SetUp() override;

    // A folder run as the run timer starts it: the stop button shows the run, then the scan.
    void scan(const QString &folder);
    QString stb(int panel) { return frame.stb(panel); }

    CrawlTestFrame frame;
    ui::MessageService messages;
    support::MessageAnswerer answerer{messages};
    RunState run;
    viewers::ViewWindows viewWindows{frame};
    // Taken into the page, which then owns it.
    std::unique_ptr<TFormSetting> settings;
    std::unique_ptr<TFormSelectDir> chooser;
    std::unique_ptr<FolderFiles> files;
    dataui::DataSource *DtList = nullptr;
    FileListPage *page = nullptr;
    FolderScan *folderScan = nullptr;
};

} // namespace collect::test
