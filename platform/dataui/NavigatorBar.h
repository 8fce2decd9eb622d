#pragma once
// A navigator bar on a data source: first, prior, next and last row of its dataset, unless a
// control holds a value its field refused. The views of the source follow the move at once.

#include "platform/ui/Guard.h"

#include <QWidget>

class QToolButton;

namespace dataui {

class DataSource;

class NavigatorBar final : public QWidget {
public:
    // The source must outlive the bar; engine errors go to report.
    NavigatorBar(DataSource &source, ui::ErrorReport report, QWidget *parent = nullptr);

    QToolButton *First;
    QToolButton *Prior;
    QToolButton *Next;
    QToolButton *Last;

private:
    QToolButton *addButton(const QString &text, Qt::ArrowType arrow, const QString &hint,
                           void (*move)(DataSource &));

    DataSource &source_;
    ui::ErrorReport report_;
};

} // namespace dataui
