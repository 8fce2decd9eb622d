#pragma once
// collect/listpages: the main window's pages of the crawler's lists. Uses collect/lists, core
// and the data-aware controls of platform.
//
// The pages "ホスト", "リンク(URL)" and "画像(URL)": each list in a grid on its data source with
// a navigator, the choice of its order and the command that empties it; the picture page also
// marks, resets and deletes its rows and shows a row's picture.

#include "collect/lists/PictureListCommands.h"
#include "core/LinkMode.h"
#include "platform/dataui/DataSource.h"
#include "platform/dataui/GridColumn.h"
#include "platform/ui/Guard.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QHBoxLayout;
class QPushButton;

namespace core {
class MainFrame;
}
namespace db {
class Database;
}
namespace dataui {
class DBGrid;
class NavigatorBar;
}
namespace ui {
class MessageService;
class RadioGroup;
}

namespace collect {

class ListCommands;

// One list's page: the grid over the page's width, below it the navigator, the page's commands,
// the order choice "No" / "URL" (the first chosen) and the button that empties the list.
class CrawlListPage final : public QWidget {
public:
    struct Design {
        QString grid;
        std::vector<dataui::GridColumn> columns;
        // The columns that hold an address or a host as its bytes.
        QStringList addressFields;
        QString navigator;
        QString order;
        QString emptyButton;
        QString emptyCaption;
    };

    // Fills `page`, above whatever it holds already.
    CrawlListPage(QWidget &page, dataui::DataSource &source, const Design &design, const ui::ErrorReport &report);

    // A command button placed before the order choice.
    QPushButton *addCommand(const QString &name, const QString &caption);

    dataui::DBGrid *Grid;
    dataui::NavigatorBar *Navigator;
    ui::RadioGroup *Order;
    QPushButton *EmptyButton;

private:
    QHBoxLayout *commands_;
};

class CrawlListPages final {
public:
    // Fills the frame's host, link and picture pages and puts each list in the order its page
    // shows. `inFlight` tells the picture commands which rows the crawl is fetching. Everything
    // given must outlive the pages.
    CrawlListPages(core::MainFrame &frame, TDM3 &dm3, db::Database &database, ListCommands &lists,
                   const core::ModeWords &modeWords, ui::MessageService &messages,
                   PictureListCommands::InFlight inFlight);
    CrawlListPages(const CrawlListPages &) = delete;
    CrawlListPages &operator=(const CrawlListPages &) = delete;

    dataui::DataSource &DtHost() { return DtHost_; }
    dataui::DataSource &Dtlink() { return Dtlink_; }
    dataui::DataSource &DtLinkImg() { return DtLinkImg_; }
    CrawlListPage &HostPage() { return *host_; }
    CrawlListPage &LinkPage() { return *link_; }
    CrawlListPage &PicturePage() { return *picture_; }

    // Shows the picture of the picture grid's current row.
    std::function<void()> OnShowPicture;
    // The address of the picture grid's current row, as the list holds it.
    QByteArray CurrentPictureAddress() const;

    void RadioHostClick();
    void RadioLinkClick();
    void RadioLinkImgClick();
    void ButtonHostDeleteClick();
    void ButtonLinkDeleteClick();
    void ButtonImageDeleteClick();
    // "リセット(&R)": the grid is hidden while the rows change, and shown again also on an error.
    void Button18Click();
    // "全選択(&Z)".
    void Button6Click();
    // "削除(&D)".
    void Button26Click();
    // "解除(&K)".
    void Button13Click();
    // A click or a double click on a picture grid cell, in the column of `field`.
    void DBGridImageCellClick(const QString &field);
    void DBGridImageDblClick(const QString &field);

    QPushButton *Button18;
    QPushButton *Button6;
    QPushButton *Button26;
    QPushButton *Button13;

private:
    void connectHandlers();

    TDM3 &dm3_;
    ListCommands &lists_;
    ui::ErrorReport report_;
    PictureListCommands pictures_;
    dataui::DataSource DtHost_;
    dataui::DataSource Dtlink_;
    dataui::DataSource DtLinkImg_;
    // Sit in the frame's pages but are owned here, so that they go before their data sources.
    std::unique_ptr<CrawlListPage> host_;
    std::unique_ptr<CrawlListPage> link_;
    std::unique_ptr<CrawlListPage> picture_;
};

} // namespace collect
