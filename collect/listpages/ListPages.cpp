/*
 * Builds the three crawl list pages on the main frame: hosts, links and pictures. Each page has a
 * grid, a navigator, an order radio group and an empty button bound to its own data source. The
 * buttons are connected to ListCommands and to the picture list's commands. Handlers sync the
 * affected source after acting, so the grid shows the table's new state. Errors from handlers and
 * sources go to one error box built from the message service.
 */
#include "collect/listpages/ListPages.h"

#include "collect/listpages/AddressDelegate.h"
#include "collect/lists/CrawlTables.h"
#include "collect/lists/DataMd3.h"
#include "collect/lists/ListText.h"
#include "collect/lists/ListCommands.h"
#include "core/MainFrame.h"
#include "platform/dataui/DBGrid.h"
#include "platform/dataui/NavigatorBar.h"
#include "platform/ui/GuardedConnector.h"
#include "platform/ui/RadioGroup.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QScopeGuard>

namespace collect {
namespace {

// Index name for address order; an empty index name selects the primary key.
const QString kUrlIndex = QStringLiteral("KeyURL");

// Places `content` on top of `page`, taking the whole height but what the page already holds.
void fillPage(QWidget &page, QWidget *content)
{
    if (auto *existing = qobject_cast<QBoxLayout *>(page.layout())) {
        // The stretch is cleared on what the page already holds, so the inserted content alone
        // takes the free height.
        for (int item = 0; item < existing->count(); ++item)
            existing->setStretch(item, 0);
        existing->insertWidget(0, content, 1);
        return;
    }
    // A page without a box layout gets one, and the content fills it edge to edge.
    auto *layout = new QVBoxLayout(&page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
}

// The primary key for "No", the address key for "URL".
QString addressListIndex(int choice) { return choice == 1 ? kUrlIndex : QString(); }

// Field names are matched ignoring case.
bool isMarkField(const QString &field) { return field.compare(core::kMarkField, Qt::CaseInsensitive) == 0; }

CrawlListPage::Design hostDesign()
{
    // In order: grid name, columns with widths, fields drawn with AddressDelegate, navigator name,
    // radio group name, empty button name and caption. The last column has no width given.
    return {QStringLiteral("DBGrid3"),
            {{kHostField, {}, 197},
             {kLevelField, {}, 39},
             {kLinkField, {}, 41},
             {kUrlField, {}, 42},
             {kImageField, {}, 40},
             {QStringLiteral("System"), {}, 48},
             {kDateField}},
            {kHostField},
            QStringLiteral("DBNavigator4"),
            QStringLiteral("RadioGroup2"),
            QStringLiteral("ButtonHostDelete"),
            QStringLiteral("HOSTリスト消去")};
}

CrawlListPage::Design linkDesign()
{
    return {QStringLiteral("DBGridLink"),
            {{kNoField, {}, 29}, {kHostField, {}, 87}, {kUrlField, {}, 409}, {kCommentField, {}, 44}, {kLinkField, {}, 31}},
            {kHostField, kUrlField},
            QStringLiteral("DBNavigator2"),
            QStringLiteral("RadioLink"),
            QStringLiteral("ButtonLinkDelete"),
            QStringLiteral("ＵＲＬリスト消去")};
}

CrawlListPage::Design pictureDesign()
{
    return {QStringLiteral("DBGridImage"),
            {{kNoField, {}, 32},
             {kHostField, {}, 115},
             {kUrlField, {}, 353},
             {QStringLiteral("comment"), {}, 38},
             {kDateField, {}, 55},
             {core::kMarkField, {}, 21}},
            {kHostField, kUrlField},
            QStringLiteral("DBNavigator3"),
            QStringLiteral("RadioLinkImg"),
            QStringLiteral("ButtonImageDelete"),
            QStringLiteral("画像リスト消去")};
}

} // namespace

CrawlListPage::CrawlListPage(QWidget &page, dataui::DataSource &source, const Design &design,
                             const ui::ErrorReport &report)
    : QWidget(&page)
{
    Grid = new dataui::DBGrid(source, this);
    Grid->setObjectName(design.grid);
    Grid->setColumns(design.columns);
    // One delegate, owned by the grid, serves every column named in addressFields.
    auto *addresses = new AddressDelegate(Grid);
    for (size_t column = 0; column < design.columns.size(); ++column)
        if (design.addressFields.contains(design.columns[column].field))
            Grid->setItemDelegateForColumn(int(column), addresses);

    auto *bar = new QWidget(this);
    Navigator = new dataui::NavigatorBar(source, report, bar);
    Navigator->setObjectName(design.navigator);
    Order = new ui::RadioGroup(QStringLiteral("表示順"), {QStringLiteral("No"), QStringLiteral("URL")}, bar);
    Order->setObjectName(design.order);
    // Each page starts in "No" order; CrawlListPages applies that order to the tables after
    // building them.
    Order->setItemIndex(0);
    EmptyButton = new QPushButton(design.emptyCaption, bar);
    EmptyButton->setObjectName(design.emptyButton);
    // Stays empty until addCommand adds buttons; it sits between the navigator and the stretch.
    commands_ = new QHBoxLayout;
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->addWidget(Navigator, 0, Qt::AlignTop);
    barLayout->addLayout(commands_);
    barLayout->addStretch(1);
    barLayout->addWidget(Order);
    barLayout->addWidget(EmptyButton, 0, Qt::AlignBottom);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(Grid, 1);
    layout->addWidget(bar);
    // Done last, so the page receives the finished widget.
    fillPage(page, this);
}

QPushButton *CrawlListPage::addCommand(const QString &name, const QString &caption)
{
    auto *button = new QPushButton(caption, this);
    button->setObjectName(name);
    commands_->addWidget(button, 0, Qt::AlignTop);
    return button;
}

QByteArray CrawlListPages::CurrentPictureAddress() const
{
    // Reads TaLinkImg's current row, so the result follows the picture grid's cursor.
    return AddressBytes(dm3_.TaLinkImg.FieldByName(kUrlField).AsString());
}

CrawlListPages::CrawlListPages(core::MainFrame &frame, TDM3 &dm3, db::Database &database, ListCommands &lists,
                               const core::ModeWords &modeWords, ui::MessageService &messages,
                               PictureListCommands::InFlight inFlight)
    : dm3_(dm3)
    , lists_(lists)
    , report_(ui::errorBox(messages))
    , pictures_(dm3, modeWords, std::move(inFlight))
    , DtHost_(dm3.TaHost, database)
    , Dtlink_(dm3.TaLink, database)
    , DtLinkImg_(dm3.TaLinkImg, database)
{
    // Each source gets the report before any page is built or synced.
    for (dataui::DataSource *source : {&DtHost_, &Dtlink_, &DtLinkImg_})
        source->setErrorReport(report_);
    host_ = std::make_unique<CrawlListPage>(frame.Page(core::MainPage::Host), DtHost_, hostDesign(), report_);
    link_ = std::make_unique<CrawlListPage>(frame.Page(core::MainPage::Link), Dtlink_, linkDesign(), report_);
    // Only the link grid allows selecting several rows.
    link_->Grid->setMultiSelect(true);
    picture_ = std::make_unique<CrawlListPage>(frame.Page(core::MainPage::LinkImage), DtLinkImg_, pictureDesign(),
                                               report_);
    // Read-only, so the mark column changes only through the cell-click handler.
    picture_->Grid->setReadOnly(true);
    Button18 = picture_->addCommand(QStringLiteral("Button18"), QStringLiteral("リセット(&R)"));
    Button6 = picture_->addCommand(QStringLiteral("Button6"), QStringLiteral("全選択(&Z)"));
    Button26 = picture_->addCommand(QStringLiteral("Button26"), QStringLiteral("削除(&D)"));
    Button13 = picture_->addCommand(QStringLiteral("Button13"), QStringLiteral("解除(&K)"));
    connectHandlers();
    // Applies each page's starting order to its table, run through ui::guard with report_.
    ui::guard(report_, [this] {
        RadioHostClick();
        RadioLinkClick();
        RadioLinkImgClick();
    });
}

void CrawlListPages::connectHandlers()
{
    // Each connection goes through GuardedConnector with report_.
    const ui::GuardedConnector on(this, report_);
    on(host_->Order, &ui::RadioGroup::itemClicked, &CrawlListPages::RadioHostClick);
    on(link_->Order, &ui::RadioGroup::itemClicked, &CrawlListPages::RadioLinkClick);
    on(picture_->Order, &ui::RadioGroup::itemClicked, &CrawlListPages::RadioLinkImgClick);
    on(host_->EmptyButton, &QPushButton::clicked, &CrawlListPages::ButtonHostDeleteClick);
    on(link_->EmptyButton, &QPushButton::clicked, &CrawlListPages::ButtonLinkDeleteClick);
    on(picture_->EmptyButton, &QPushButton::clicked, &CrawlListPages::ButtonImageDeleteClick);
    on(Button18, &QPushButton::clicked, &CrawlListPages::Button18Click);
    on(Button6, &QPushButton::clicked, &CrawlListPages::Button6Click);
    on(Button26, &QPushButton::clicked, &CrawlListPages::Button26Click);
    on(Button13, &QPushButton::clicked, &CrawlListPages::Button13Click);
    dataui::DBGrid *grid = picture_->Grid;
    // Clicks are passed on as the clicked column's field name. The row acted on is whatever row
    // the grid made current in TaLinkImg.
    on(grid, &QAbstractItemView::clicked, [this, grid](const QModelIndex &index) {
        DBGridImageCellClick(grid->gridModel().fieldName(index.column()));
    });
    on(grid, &QAbstractItemView::doubleClicked, [this, grid](const QModelIndex &index) {
        DBGridImageDblClick(grid->gridModel().fieldName(index.column()));
    });
}

// The host list is in distance order for "No" and in host order for "URL".
void CrawlListPages::RadioHostClick()
{
    // ItemIndex 1 ("URL") sets an empty index name; 0 ("No") sets kLinkField.
    dm3_.TaHost.setIndexName(host_->Order->ItemIndex() == 1 ? QString() : kLinkField);
    DtHost_.Sync();
}

void CrawlListPages::RadioLinkClick()
{
    dm3_.TaLink.setIndexName(addressListIndex(link_->Order->ItemIndex()));
    Dtlink_.Sync();
}

void CrawlListPages::RadioLinkImgClick()
{
    dm3_.TaLinkImg.setIndexName(addressListIndex(picture_->Order->ItemIndex()));
    DtLinkImg_.Sync();
}

void CrawlListPages::ButtonHostDeleteClick()
{
    // ListCommands empties the table; Sync shows the result.
    lists_.ButtonHostDeleteClick();
    DtHost_.Sync();
}

void CrawlListPages::ButtonLinkDeleteClick()
{
    lists_.ButtonLinkDeleteClick();
    Dtlink_.Sync();
}

void CrawlListPages::ButtonImageDeleteClick()
{
    lists_.ButtonImageDeleteClick();
    DtLinkImg_.Sync();
}

void CrawlListPages::Button18Click()
{
    dataui::DBGrid *grid = picture_->Grid;
    grid->hide();
    // The grid stays hidden while ResetModes runs. The scope guard shows it again and syncs even
    // when ResetModes throws.
    const auto shown = qScopeGuard([this, grid] {
        grid->show();
        DtLinkImg_.Sync();
    });
    pictures_.ResetModes();
}

void CrawlListPages::Button6Click()
{
    // The sync runs even when MarkAll throws, so the grid shows whatever was changed before the
    // failure.
    const auto synced = qScopeGuard([this] { DtLinkImg_.Sync(); });
    pictures_.MarkAll();
}

void CrawlListPages::Button26Click()
{
    // The sync runs only after DeleteCurrent returns normally.
    pictures_.DeleteCurrent();
    DtLinkImg_.Sync();
}

void CrawlListPages::Button13Click()
{
    const auto synced = qScopeGuard([this] { DtLinkImg_.Sync(); });
    pictures_.UnmarkAll();
}

void CrawlListPages::DBGridImageCellClick(const QString &field)
{
    // Only a click in the mark column toggles the current row's mark.
    if (!isMarkField(field))
        return;
    dm3_.ToggleMark(dm3_.TaLinkImg);
    DtLinkImg_.Sync();
}

void CrawlListPages::DBGridImageDblClick(const QString &field)
{
    // A double click on the mark column does nothing here; on any other column it calls
    // OnShowPicture when one is set.
    if (!isMarkField(field) && OnShowPicture)
        OnShowPicture();
}

} // namespace collect
