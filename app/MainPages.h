#pragma once
// The main window's pages, in tab order. The collection, web and database pages are filled
// by their subsystems; the frame builds the diagnostic pages and the controls whose values
// live in the main window's settings.

#include <QTabWidget>

namespace database {
class DatabaseTab;
}
namespace html {
class HtmlView;
}

class HttpPage;
class LogPage;
class QAction;
class QCheckBox;
class QMenu;

class MainPages final : public QTabWidget {
public:
    explicit MainPages(QWidget *parent = nullptr);

    void setPageVisible(QWidget *page, bool visible) { setTabVisible(indexOf(page), visible); }
    bool isPageVisible(QWidget *page) const { return isTabVisible(indexOf(page)); }

    QWidget *TabWeb;
    QWidget *TabHost;
    QWidget *TabLink;
    QWidget *TabLinkImage;
    QWidget *TabList;
    QWidget *TabURL;
    HttpPage *TabHTTP;
    LogPage *TabLog;
    database::DatabaseTab *TabPhoto;

    // The web view's HTML viewer, filling the page "ＷＷＷ", and its pop-up menu.
    html::HtmlView *HTML1;
    QMenu *PopRight;
    QAction *N2;

    // On the picture address page: delete a picture's row once it is registered.
    QCheckBox *CheckSakujo;

private:
    QWidget *addPage(const QString &name, const QString &caption);
};
