/*
 * Builds the main tab widget with nine pages in a fixed tab order. addPage makes the six plain
 * pages, and the HTTP, Log and database pages are their own widget types. The constructor then
 * fills the web page with the HTML viewer and its one-item pop-up menu. It also puts the
 * delete-on-register check box on the picture address page.
 */
#include "app/MainPages.h"

#include "app/HttpPage.h"
#include "app/LogPage.h"
#include "database/pages/DatabaseTab.h"
#include "platform/html/HtmlView.h"

#include <QCheckBox>
#include <QMenu>
#include <QVBoxLayout>

namespace {

// A check box at the top of page, where the page's own controls go below it.
QCheckBox *checkOnTop(const QString &name, const QString &caption, bool checked, QWidget *page)
{
    auto *check = new QCheckBox(caption, page);
    check->setObjectName(name);
    check->setChecked(checked);
    // The new layout becomes the page's layout, so page must not have a layout yet.
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(check);
    // The stretch keeps the check box at the top, above whatever the page's own controls add.
    layout->addStretch(1);
    return check;
}

} // namespace

MainPages::MainPages(QWidget *parent)
    : QTabWidget(parent)
{
    setObjectName(QStringLiteral("PageMain"));
    TabWeb = addPage(QStringLiteral("TabWeb"), QStringLiteral("ＷＷＷ"));
    TabHost = addPage(QStringLiteral("TabHost"), QStringLiteral("ホスト"));
    TabLink = addPage(QStringLiteral("TabLink"), QStringLiteral("リンク(URL)"));
    TabLinkImage = addPage(QStringLiteral("TabLinkImage"), QStringLiteral("画像(URL)"));
    TabList = addPage(QStringLiteral("TabList"), QStringLiteral("ファイルリスト"));
    TabURL = addPage(QStringLiteral("TabURL"), QStringLiteral("URL"));
    TabHTTP = new HttpPage(this);
    addTab(TabHTTP, QStringLiteral("HTTP"));
    TabLog = new LogPage(this);
    addTab(TabLog, QStringLiteral("Log"));
    TabPhoto = new database::DatabaseTab(this);
    addTab(TabPhoto, QStringLiteral("データベース"));

    HTML1 = new html::HtmlView(TabWeb);
    HTML1->setObjectName(QStringLiteral("HTML1"));
    auto *webLayout = new QVBoxLayout(TabWeb);
    // With zero margins, the viewer fills the whole page.
    webLayout->setContentsMargins(0, 0, 0, 0);
    webLayout->addWidget(HTML1);
    // The menu is parented to the viewer, so it is freed together with the viewer.
    PopRight = new QMenu(HTML1);
    PopRight->setObjectName(QStringLiteral("PopRight"));
    N2 = PopRight->addAction(QStringLiteral("戻る"));
    N2->setObjectName(QStringLiteral("N2"));
    HTML1->setPopupMenu(PopRight);

    // The box starts checked, so a picture's row is deleted once it is registered, unless the user
    // clears it.
    CheckSakujo = checkOnTop(QStringLiteral("CheckSakujo"), QStringLiteral("登録時にリスト削除"),
                             true, TabLinkImage);
}

// Creates an empty page named name and appends it as the next tab, so the order of calls sets the
// tab order.
QWidget *MainPages::addPage(const QString &name, const QString &caption)
{
    auto *page = new QWidget(this);
    page->setObjectName(name);
    addTab(page, caption);
    return page;
}
