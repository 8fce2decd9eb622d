#pragma once
// The database tab "データベース": the name of the chosen photo database above the four
// database pages. The pages are filled by the database subsystem; the frame keeps the name
// box and the search grid because their values live in the main window's settings.

#include "database/pages/DatabasePages.h"

#include <QWidget>

class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

class DatabaseTab final : public QWidget {
public:
    static constexpr int kQueryColumns = 6;

    explicit DatabaseTab(QWidget *parent = nullptr);

    // What the database subsystem's share of the tab works on.
    database::PhotoTabControls controls() const;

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
