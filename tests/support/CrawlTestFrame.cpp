/*
 * Builds the test frame's pages and combo boxes, and gives it clearing, target-mode and
 * certificate steps. The constructor makes every page that Page() can return; Page() looks pages
 * up with map::at, which throws for a page not made here.
 */
#include "tests/support/CrawlTestFrame.h"

#include "tests/support/HttpTestServer.h"

#include <QSslConfiguration>

namespace collect::test {

CrawlTestFrame::CrawlTestFrame()
{
    using core::MainPage;
    // One tab per main page, titled with the page's number; tabs_ is each widget's parent and so
    // owns it.
    for (MainPage page : {MainPage::Web, MainPage::Host, MainPage::Link, MainPage::LinkImage, MainPage::List,
                          MainPage::Http, MainPage::Log, MainPage::Photo}) {
        auto *widget = new QWidget(&tabs_);
        tabs_.addTab(widget, QString::number(int(page)));
        pages_[page] = widget;
    }
    url_.setEditable(true);
    directory_.setEditable(true);
}

void CrawlTestFrame::ClearStatusAndLogs()
{
    for (int panel = 0; panel < stb_.panelCount(); ++panel)
        stb_.panel(panel).clear();
    // The last panel of sta_ is kept; with its seven panels, only panels 0 to 5 are cleared.
    for (int panel = 0; panel < sta_.panelCount() - 1; ++panel)
        sta_.panel(panel).clear();
    normal.clear();
    errors.clear();
}

void CrawlTestFrame::ApplyTargetMode()
{
    // Counted before the page check, so a call in web mode, which shows no page, is counted too.
    ++targetApplied;
    if (!targetWWW_)
        ShowPage(core::MainPage::List);
}

void CrawlTestFrame::trustTestCertificate()
{
    // The default configuration with the server's certificate added to its CA list is given to
    // each of the seven controls.
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificate(support::HttpTestServer::certificate());
    for (http::HttpControl &control : http_)
        control.setSslConfiguration(configuration);
}

} // namespace collect::test
