#pragma once
// A table model over a DataSource: one column per GridColumn (the field it names, found without
// case), one row per row of the cursor's order. Rows are read from the cursor a page at a time
// when a view asks for them, never the whole table; the number of rows is the cursor's record
// count. An edit is posted through the cursor at once; the engine's refusal is reported by the
// source and the row shows its stored values again.

#include "platform/dataui/DataSource.h"
#include "platform/dataui/GridColumn.h"
#include "platform/dataui/RowCache.h"

#include <QAbstractTableModel>
#include <optional>
#include <vector>

namespace dataui {

class CursorTableModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit CursorTableModel(DataSource &source, QObject *parent = nullptr);

    DataSource &source() const { return source_; }

    void setColumns(std::vector<GridColumn> columns);
    const std::vector<GridColumn> &columns() const { return columns_; }
    // The field name of a column as the grid declares it.
    QString fieldName(int column) const;

    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
    bool readOnly() const { return readOnly_; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    void reload();
    void readLastRows();
    void showPendingRow(bool shown);
    void showEditedRow(int row);
    void resolveFields();
    std::optional<db::FieldType> fieldType(int column) const;
    // The texts of a row; null when it cannot be read now.
    const RowTexts *row(int row) const;
    RowTexts currentTexts() const;
    bool liveRow(int row) const;

    DataSource &source_;
    std::vector<GridColumn> columns_;
    std::vector<int> fields_; // field index of each column, -1 when the dataset has none
    bool readOnly_ = false;
    int rows_ = 0;
    mutable RowCache cache_;
    mutable RowTexts live_; // the row being edited or inserted, read from the cursor's buffer
};

} // namespace dataui
