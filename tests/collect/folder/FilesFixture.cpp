/*
 * Builds the fixture's folder scan and file-list page on a fresh start: it deletes the default
 * settings file and sets the settings window to JPEG and BMP but not GIF, the first result choice
 * and no database saving. It then hands the settings window and a folder chooser to FolderFiles
 * and keeps pointers to that object's data source, page and scan.
 */
#include "tests/collect/folder/FilesFixture.h"

#include "platform/settings/IniFile.h"
#include "platform/ui/RadioGroup.h"
#include "tests/support/FrameHttpControls.h"

#include <QFile>

namespace collect::test {

void FilesTest::SetUp()
{
    ListsTest::SetUp();
    QFile::remove(settings::IniFile::defaultPath());
    settings = std::make_unique<TFormSetting>(messages, frame, FrameHttpControls(frame));
    settings->CheckJPEG()->setChecked(true);
    settings->CheckGIF()->setChecked(false);
    settings->CheckBMP()->setChecked(true);
    settings->RadioKekka()->setItemIndex(0);
    settings->CheckDBSave()->setChecked(false);
    chooser = std::make_unique<TFormSelectDir>(frame);
    files = std::make_unique<FolderFiles>(frame, frame, messages, dm3, start.session.database("Photo"), run, *settings,
                                          *chooser, viewWindows);
    DtList = &files->DtList();
    page = &files->Page();
    folderScan = &files->Scan();
}

void FilesTest::scan(const QString &folder)
{
    frame.ComboDirectory().setCurrentText(folder);
    // Puts the stop button into its running state before the scan, as the run timer does when it
    // starts a folder run.
    frame.setStopImageIndex(core::kStopRunning);
    folderScan->RunFolderScan();
}

} // namespace collect::test
