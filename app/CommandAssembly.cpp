/*
 * Creates the frame's commands over whatever pages exist and fills in their optional callbacks.
 * The search page's grid and hit-picture actions are set only when the data-file pages were made,
 * and the picture-address action only when the list pages were made. Help gets an in-program
 * viewer that switches the window to the web target and loads the page in the web view. Control
 * connections are made last, after every callback is set.
 */
#include "app/CommandAssembly.h"

#include "app/CollectionAssembly.h"
#include "app/FrameCommands.h"
#include "app/LmMainDB.h"
#include "app/PhotoAssembly.h"
#include "collect/folder/FolderFiles.h"
#include "collect/listpages/ListPages.h"
#include "collect/web/Crawler.h"
#include "collect/web/SingleFetch.h"
#include "collect/web/WebView.h"
#include "database/pages/SearchPage.h"
#include "platform/ui/Guard.h"
#include "viewers/LmMulti.h"

#include <QAction>

std::unique_ptr<FrameCommands> assembleCommands(TFormMain &frame, ui::MessageService &messages,
                                                viewers::ViewWindows &views, CollectionAssembly &collection,
                                                PhotoAssembly &photo, TFormVersion &FormVersion)
{
    collect::FolderFiles *files = collection.FolderFiles();
    PhotoFilePages *onFile = photo.OnFile();
    // Missing pages pass as null pointers, and FrameCommands checks them before each use.
    auto commands = std::make_unique<FrameCommands>(frame, views, files ? &files->Page() : nullptr,
                                                    onFile ? &onFile->RecordPage() : nullptr, photo.FormSetteiMulti(),
                                                    collection.FormSetting(), FormVersion, messages);
    FrameCommands &wired = *commands;
    if (onFile) {
        database::SearchPage &search = onFile->SearchPage();
        viewers::TFormMulti &grid = photo.FormMulti();
        wired.FillMultiView = [&search, &grid] {
            // Without a search result the grid is left as it is and is not shown.
            if (!search.HasResult())
                return;
            search.FillMultiView();
            grid.ShowGrid();
        };
        wired.ShowSearchPicture = [&search, &views] { search.ViewHitPicture(views); };
        // The search page's context actions reuse the single and multi commands. Each is guarded,
        // so a throw becomes a message.
        QObject::connect(search.N4, &QAction::triggered, &frame,
                         ui::guarded(messages, [&wired] { wired.BtSingleClick(); }));
        QObject::connect(search.N5, &QAction::triggered, &frame,
                         ui::guarded(messages, [&wired] { wired.BtMultiClick(); }));
    }
    collect::SingleFetch &single = collection.Crawler().Single();
    if (collect::CrawlListPages *lists = collection.ListPages()) {
        // lists is captured by pointer, so the current picture address is read when the command
        // runs, not now.
        wired.ShowPictureUrl = [&single, lists] { single.FetchListedPicture(lists->CurrentPictureAddress()); };
        lists->OnShowPicture = [&wired] { wired.BtSingleClick(); };
    }
    collect::WebView &web = collection.WebView();
    wired.Help().setOwnView([&frame, &web](const QUrl &url) {
        // ApplyTargetMode then updates the tool bar and menus to the web target before the local
        // page is loaded.
        frame.setTargetWWW(true);
        frame.ApplyTargetMode();
        web.ShowLocalPage(url.toString());
    });
    // Connected only after all optional callbacks above have been filled.
    wired.connectControls();
    return commands;
}
