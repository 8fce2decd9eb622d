#pragma once
// The folder scan and the file-list page on a fresh data file, with a settings window and a
// test frame of their own, and a folder tree that each test makes below `tree`.

#include "collect/folder/FolderFiles.h"
#include "collect/folder/LmSelDir.h"
#include "collect/lists/RunState.h"
#include "collect/settings/LmSettin.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/CrawlTestFrame.h"
#include "tests/support/ListsFixture.h"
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

// A file named by raw bytes (any encoding); its folders must exist.
void WriteBytes(const QByteArray &path, const QByteArray &content);
// A picture of `size` in `format` ("JPG", "BMP", "PNG": a smooth gradient; "GIF": quadrants).
QByteArray PictureBytes(QSize size, const char *format = "JPG");

class FilesTest : public ListsTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A file below the tree (folders made as needed); returns its full path.
    QString makeFile(const QString &relative, const QByteArray &content = "x");
    QString makePicture(const QString &relative, QSize size, const char *format = "JPG");
    void makeFolder(const QString &relative);
    QString inTree(const QString &relative) const { return tree.path() + '/' + relative; }

    // A folder run as the run timer starts it: the stop button shows the run, then the scan.
    void scan(const QString &folder);
    // Listed paths, relative to the tree where they lie in it, in the list's key order or in
    // the order they were appended.
    QStringList listed();
    QStringList listedInScanOrder();
    QString stb(int panel) { return frame.stb(panel); }

    // A row for `path` as the scan writes it, without the file having to exist.
    void listRow(const QString &path, const QString &mark = {});

    CrawlTestFrame frame;
    ui::MessageService messages;
    support::MessageAnswerer answerer{messages};
    RunState run;
    support::ScratchDir tree;
    viewers::ViewWindows viewWindows{frame};
    // Taken into the page, which then owns it.
    std::unique_ptr<TFormSetting> settings;
    std::unique_ptr<TFormSelectDir> chooser;
    std::unique_ptr<FolderFiles> files;
    dataui::DataSource *DtList = nullptr;
    FileListPage *page = nullptr;
    FolderScan *folderScan = nullptr;

private:
    QString relativeToTree(const QString &path) const;
};

} // namespace collect::test
