#pragma once
// The database tab "データベース": the name of the chosen photo database above the four
// database pages. The main window stores the name box's text and the search grid's column
// widths with its own values.

#include "database/pages/DatabasePages.h"

#include <QWidget>

class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace database {

class DatabaseTab final : public QWidget {
public:
    static constexpr int kQueryColumns = 6;

    explicit DatabaseTab(QWidget *parent = nullptr);

    // What the database subsystem's share of the tab works on.
    PhotoTabControls controls() const;

    QLineEdit *EditDBName;
    QPushButton *Button17;
    QTabWidget *PagePhoto;
    QWidget *TabGazou;
    QWidget *TabKensaku;
    QWidget *TabShinkiDB;
    QWidget *TabSheet2;
    // The search result grid; its model is the search's, its six column widths are stored.
    QTableView *DBGridQuery;

private:
    QWidget *addPage(const QString &name, const QString &caption);
    void buildSearchGrid();
};

} // namespace database
