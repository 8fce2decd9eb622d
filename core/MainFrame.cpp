#include "core/MainFrame.h"

#include <QTabWidget>

namespace core {

bool MainFrame::IsPageShown(MainPage page) { return PageMain().currentWidget() == &Page(page); }

void MainFrame::ShowPage(MainPage page) { PageMain().setCurrentWidget(&Page(page)); }

} // namespace core
