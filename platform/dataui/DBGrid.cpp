/*
 * Keeps a QTableView's current row and the DataSource's current row in step, in both directions.
 * Moves by the source arrive as currentRowChanged and go through followSource, which sets the
 * view's index with following_ raised so that currentChanged does not send them back. Moves by the
 * user arrive in currentChanged and go to setCurrentRow, and a refused move is undone on a later
 * event-loop turn. Resets keep the current column in keptColumn_, and afterwards column widths and
 * the source's row are applied again. Insert, Ctrl+Delete and Escape are handled before the view's
 * own key handling.
 */
#include "platform/dataui/DBGrid.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTimer>
#include <algorithm>
#include <set>

namespace dataui {

DBGrid::DBGrid(DataSource &source, QWidget *parent)
    : QTableView(parent), model_(new CursorTableModel(source, this))
{
    setModel(model_);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows as compact as the original grid's: one line of text and a little air.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setHighlightSections(false);
    setWordWrap(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setReadOnly(false);
    // The view has taken the reset by now: the widths and the current row are set again on it.
    connect(model_, &QAbstractItemModel::modelAboutToBeReset, this,
            [this] { keptColumn_ = std::max(0, currentIndex().column()); });
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        applyWidths();
        followSource(this->source().currentRow());
    });
    // Rows coming and going move the view's current index by themselves; the source tells
    // where its row is afterwards.
    for (const auto begin : {&QAbstractItemModel::rowsAboutToBeInserted, &QAbstractItemModel::rowsAboutToBeRemoved})
        connect(model_, begin, this, [this] { rowsChanging_ = true; });
    for (const auto end : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(model_, end, this, [this] { rowsChanging_ = false; });
    connect(&source, &DataSource::currentRowChanged, this, &DBGrid::followSource);
    // The model has already counted the rows in its constructor, so the cursor's row can be shown
    // at once.
    followSource(source.currentRow());
}

void DBGrid::setColumns(std::vector<GridColumn> columns) { model_->setColumns(std::move(columns)); }

void DBGrid::applyWidths()
{
    const std::vector<GridColumn> &columns = model_->columns();
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].width > 0)
            horizontalHeader()->resizeSection(int(i), columns[i].width);
}

void DBGrid::setReadOnly(bool readOnly)
{
    model_->setReadOnly(readOnly);
    setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                             : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                   | QAbstractItemView::AnyKeyPressed);
}

void DBGrid::setRowSelect(bool rowSelect)
{
    rowSelect_ = rowSelect;
    setSelectionBehavior(rowSelect ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

void DBGrid::setMultiSelect(bool multiSelect)
{
    setSelectionMode(multiSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

QString DBGrid::selectedField() const { return model_->fieldName(currentIndex().column()); }

std::vector<int> DBGrid::selectedRows() const
{
    std::set<int> rows;
    for (const QItemSelectionRange &range : selectionModel()->selection())
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.insert(row);
    return {rows.begin(), rows.end()};
}

void DBGrid::followSource(int row)
{
    // Does nothing for no row, for a row the model has not counted yet, for a grid without
    // columns, or for a row that is already current.
    if (row < 0 || row >= model_->rowCount() || model_->columnCount() == 0 || currentIndex().row() == row)
        return;
    // keptColumn_ is clamped to the last column: a kept column of 5 with 3 columns gives column 2.
    const QModelIndex target = model_->index(row, std::min(keptColumn_, model_->columnCount() - 1));
    following_ = true;
    // NoUpdate adds no flag, so without row select only the cell is selected.
    selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect
                                                  | (rowSelect_ ? QItemSelectionModel::Rows
                                                                : QItemSelectionModel::NoUpdate));
    following_ = false;
}

void DBGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (following_ || rowsChanging_ || !current.isValid())
        return;
    keptColumn_ = current.column();
    // A move between columns of the same row leaves the cursor alone.
    if (previous.isValid() && previous.row() == current.row())
        return;
    // A refused move (a pending row that cannot be posted, rows not looked at yet) takes the
    // view back to the cursor's row once this selection change is over.
    if (!source().setCurrentRow(current.row()))
        QTimer::singleShot(0, this, [this] { followSource(source().currentRow()); });
}

void DBGrid::contextMenuEvent(QContextMenuEvent *event)
{
    const QModelIndex index = indexAt(event->pos());
    if (index.isValid()) {
        // A right click inside the selection keeps a multi-row selection and only moves the
        // current index; outside it, the clicked cell becomes the selection.
        if (selectionModel()->isSelected(index))
            selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        else
            setCurrentIndex(index);
        if (rightClickClicks_ && event->reason() == QContextMenuEvent::Mouse)
            emit clicked(index);
    }
    if (popupMenu_)
        popupMenu_->popup(event->globalPos());
    event->accept();
}

bool DBGrid::editKeys(QKeyEvent *event)
{
    // An open cell editor, a read-only grid or a source without a table leaves every key to the
    // view.
    if (model_->readOnly() || !source().table() || state() == QAbstractItemView::EditingState)
        return false;
    // The keypad flag is dropped, so the keypad's Insert and Delete count as the plain keys.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_Insert && modifiers == Qt::NoModifier) {
        source().Append();
        return true;
    }
    if (event->key() == Qt::Key_Delete && modifiers == Qt::ControlModifier) {
        // Ctrl+Delete is consumed even when nothing is deleted because there is no current cell or
        // the confirmation said no.
        if (currentIndex().isValid() && (!confirmDelete_ || confirmDelete_()))
            source().Delete(currentIndex().row());
        return true;
    }
    // Escape outside an edit is left to the view.
    if (event->key() == Qt::Key_Escape && modifiers == Qt::NoModifier && source().editing()) {
        source().Cancel();
        return true;
    }
    return false;
}

void DBGrid::keyPressEvent(QKeyEvent *event)
{
    if (editKeys(event))
        event->accept();
    else
        QTableView::keyPressEvent(event);
}

} // namespace dataui
