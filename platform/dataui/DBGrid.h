#pragma once
// The data-aware grid: a table view on a CursorTableModel of its own. Its current row is the
// data source's: choosing a row moves the cursor, and the grid follows when code moves it.
// Editable grids add a row with Insert (posted when the user leaves it, dropped with Escape)
// and delete the current row with Ctrl+Delete.

#include "platform/dataui/CursorTableModel.h"
#include "platform/dataui/DataSource.h"
#include "platform/dataui/GridColumn.h"

#include <QMenu>
#include <QTableView>
#include <functional>
#include <vector>

namespace dataui {

class DBGrid final : public QTableView {
    Q_OBJECT
public:
    explicit DBGrid(DataSource &source, QWidget *parent = nullptr);

    CursorTableModel &gridModel() const { return *model_; }
    DataSource &source() const { return model_->source(); }

    void setColumns(std::vector<GridColumn> columns);
    void setReadOnly(bool readOnly);
    // Whole rows are selected and shown as the current row.
    void setRowSelect(bool rowSelect);
    // Several rows can be selected.
    void setMultiSelect(bool multiSelect);
    // Opened at a right click, once the row under the pointer is the current row.
    void setPopupMenu(QMenu *menu) { popupMenu_ = menu; }
    // A right click on a cell is first a click on it (clicked is emitted) before any popup.
    void setRightClickClicks(bool clicks) { rightClickClicks_ = clicks; }
    // Asked before Ctrl+Delete deletes the current row; without it the row goes at once.
    void setDeleteConfirmation(std::function<bool()> confirm) { confirmDelete_ = std::move(confirm); }

    // The field of the current column, empty when there is none.
    QString selectedField() const;
    // The selected rows, in order.
    std::vector<int> selectedRows() const;

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void followSource(int row);
    void applyWidths();
    bool editKeys(QKeyEvent *event);

    CursorTableModel *model_; // owned as a child, so it outlives the view's own teardown
    QMenu *popupMenu_ = nullptr;
    bool rightClickClicks_ = false;
    std::function<bool()> confirmDelete_;
    bool rowSelect_ = false;
    bool following_ = false;
    bool rowsChanging_ = false;
    int keptColumn_ = 0;
};

} // namespace dataui
