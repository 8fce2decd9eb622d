/*
 * Builds the database tab: a name box that starts as "Sample", with Button17 beside it, above a
 * QTabWidget of four pages in the order record, search, new database, settings. The pages are left
 * empty except the search page, which gets a six-column QTableView. Other parts of the program
 * fill the pages through the references that controls() hands out, so this widget must outlive
 * their holders.
 */
#include "database/pages/DatabaseTab.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <array>

namespace database {

namespace {

// Design widths of the first five search columns; the sixth keeps the grid's default.
constexpr std::array<int, 5> kQueryDesignWidths{32, 95, 194, 202, 35};

} // namespace

DatabaseTab::DatabaseTab(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TabPhoto"));
    EditDBName = new QLineEdit(QStringLiteral("Sample"), this);
    EditDBName->setObjectName(QStringLiteral("EditDBName"));
    EditDBName->setMaximumWidth(200);
    Button17 = new QPushButton(QStringLiteral("DB名称(&B)"), this);
    Button17->setObjectName(QStringLiteral("Button17"));
    PagePhoto = new QTabWidget(this);
    PagePhoto->setObjectName(QStringLiteral("PagePhoto"));
    TabGazou = addPage(QStringLiteral("TabGazou"), QStringLiteral("登録/変更/削除"));
    TabKensaku = addPage(QStringLiteral("TabKensaku"), QStringLiteral("検索"));
    TabShinkiDB = addPage(QStringLiteral("TabShinkiDB"), QStringLiteral("新規データベース"));
    TabSheet2 = addPage(QStringLiteral("TabSheet2"), QStringLiteral("ＤＢ設定/削除"));
    buildSearchGrid();
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(EditDBName);
    nameRow->addWidget(Button17);
    nameRow->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(nameRow);
    layout->addWidget(PagePhoto, 1);
}

PhotoTabControls DatabaseTab::controls() const
{
    // These are references into widgets this tab owns. They are all non-null once the constructor
    // has run.
    return {*EditDBName, *Button17, *PagePhoto, *TabGazou, *TabKensaku, *TabShinkiDB, *TabSheet2};
}

QWidget *DatabaseTab::addPage(const QString &name, const QString &caption)
{
    // Each page is parented to PagePhoto and appended, so the tab order follows the order of the
    // calls.
    auto *page = new QWidget(PagePhoto);
    page->setObjectName(name);
    PagePhoto->addTab(page, caption);
    return page;
}

void DatabaseTab::buildSearchGrid()
{
    DBGridQuery = new QTableView(TabKensaku);
    DBGridQuery->setObjectName(QStringLiteral("DBGridQuery"));
    // An empty placeholder model with kQueryColumns columns lets the widths be set before the
    // search supplies its own model.
    DBGridQuery->setModel(new QStandardItemModel(0, kQueryColumns, DBGridQuery));
    // Only the first five columns get design widths.
    for (int column = 0; column < int(kQueryDesignWidths.size()); ++column)
        DBGridQuery->setColumnWidth(column, kQueryDesignWidths[size_t(column)]);
    (new QVBoxLayout(TabKensaku))->addWidget(DBGridQuery);
}

} // namespace database
