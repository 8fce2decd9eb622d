#pragma once
// The main window's commands that reach local files: the folder command of the tool bar and
// the menu, the settings window's folder buttons, the folder run of the exploration command,
// and the file list's own emptying button.

class TFormMain;

namespace collect {
class Crawler;
class FolderFiles;
struct StoreHooks;
class TFormSelectDir;
class TFormSetting;
} // namespace collect
namespace ui {
class MessageService;
}

void connectFiles(TFormMain &window, collect::FolderFiles &files, collect::TFormSelectDir &FormSelectDir,
                  collect::TFormSetting &FormSetting, collect::Crawler &crawler, ui::MessageService &messages);

// A fetched picture kept as a file is listed by its full path; after storing, the counts and,
// with 自動表示, the file list's current entry are shown.
void connectStoredPictures(collect::StoreHooks &hooks, collect::FolderFiles &files, collect::Crawler &crawler);
