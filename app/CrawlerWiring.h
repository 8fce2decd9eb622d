#pragma once
// The main window's commands that reach the crawler: the tool buttons and menu items that start,
// collect and stop a run, the clear-all menu item, and the tab change that shows the counts.

class TFormMain;

namespace collect {
class Crawler;
}
namespace ui {
class MessageService;
}

void connectCrawler(TFormMain &window, collect::Crawler &crawler, ui::MessageService &messages);
