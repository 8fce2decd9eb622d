/*
 * Wires the local-file side of the main window. The folder command is connected from both the tool
 * bar and the menu, the auto-display check box is mirrored into the window, and the settings
 * window gets a folder chooser. The crawler's run gets its folder scan, and the list-delete button
 * is connected. connectStoredPictures fills the registration store's hooks, so stored pictures
 * land in this file list and update the counts.
 */
#include "app/FilesWiring.h"

#include "app/ImageToolButton.h"
#include "app/LmMainDB.h"
#include "app/MainMenus.h"
#include "app/MainToolBar.h"
#include "collect/folder/FolderFiles.h"
#include "collect/folder/LmSelDir.h"
#include "collect/register/CrawledPictureStore.h"
#include "collect/settings/LmSettin.h"
#include "collect/web/Crawler.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Guard.h"

#include <QAction>
#include <QCheckBox>
#include <QPushButton>

void connectFiles(TFormMain &window, collect::FolderFiles &files, collect::TFormSelectDir &FormSelectDir,
                  collect::TFormSetting &FormSetting, collect::Crawler &crawler, ui::MessageService &messages)
{
    // One guarded handler is shared by both sources, so the tool button and the menu item behave
    // the same.
    const auto chooseFolder = ui::guarded(messages, [&files] { files.Command().BtDirectoryClick(); });
    QObject::connect(window.Tools().BtDirectory, &QToolButton::clicked, &window, chooseFolder);
    QObject::connect(window.Menus().D1, &QAction::triggered, &window, chooseFolder);

    QCheckBox &autoDisp = *files.Page().CheckAutoDisp;
    // The check box starts from the window's stored value and writes every toggle back, so the
    // window holds the value that is later saved.
    autoDisp.setChecked(window.AutoDisp());
    QObject::connect(&autoDisp, &QCheckBox::toggled, &window, [&window](bool on) { window.setAutoDisp(on); });

    FormSetting.OnSelectFolder = [&FormSelectDir] { return FormSelectDir.ChooseFolder(); };
    crawler.Run().RunFolderScan = [&files] {
        // The busy cursor lasts for the whole scan and is restored when busy leaves scope, also
        // when the scan throws.
        const ui::BusyCursor busy;
        files.Scan().RunFolderScan();
    };
    QObject::connect(files.Page().ButtonDBListDelete, &QPushButton::clicked, &window,
                     ui::guarded(messages, [&crawler] { crawler.Lists().ButtonDBListDeleteClick(); }));
}

void connectStoredPictures(collect::StoreHooks &hooks, collect::FolderFiles &files, collect::Crawler &crawler)
{
    hooks.listFile = [&files](const QString &path) {
        // Clearing FScanBase before each add makes the entry use the full path it is given.
        files.Scan().FScanBase.clear();
        return files.Scan().AddFileToList(path);
    };
    hooks.showCounts = [&crawler] { crawler.Parser().ShowCounts(); };
    hooks.autoDisplay = [&files] { return files.Page().CheckAutoDisp->isChecked(); };
    hooks.showListFile = [&files] { files.Page().ShowListFile(); };
}
