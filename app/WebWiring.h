#pragma once
// The main window's commands that reach the web view: "Web" on the tool bar and in the menu,
// back (also the viewer's pop-up "戻る") and forward, the home and support bookmarks, and
// the folder command, after which requested addresses go on top of the address list.

class TFormMain;

namespace collect {
class WebView;
}
namespace ui {
class MessageService;
}

void connectWebView(TFormMain &window, collect::WebView &web, ui::MessageService &messages);
