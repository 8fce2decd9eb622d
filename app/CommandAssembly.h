#pragma once
// The frame's commands, wired to the tool bar, the menus and the pages that exist.

#include <memory>

class CollectionAssembly;
class FrameCommands;
class PhotoAssembly;
class TFormMain;
class TFormVersion;

namespace ui {
class MessageService;
}
namespace viewers {
class ViewWindows;
}

// Everything given must outlive the commands.
std::unique_ptr<FrameCommands> assembleCommands(TFormMain &frame, ui::MessageService &messages,
                                                viewers::ViewWindows &views, CollectionAssembly &collection,
                                                PhotoAssembly &photo, TFormVersion &FormVersion);
