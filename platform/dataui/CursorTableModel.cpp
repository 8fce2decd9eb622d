/*
 * Serves a Qt table view from a DataSource cursor. Each column becomes a dataset field index once
 * per reset, and each row becomes a vector of field texts. Texts come from a RowCache that is
 * filled a page at a time through readRows, except for the row under edit or insert, which is read
 * from the cursor's buffer on every ask. The source's signals drive the model: rowsReset rebuilds
 * it, pendingRowShown adds or drops the pending last row, and rowEdited refreshes one cached row.
 * Edits go straight to the source's setFieldText.
 */
#include "platform/dataui/CursorTableModel.h"

#include "platform/db/Dataset.h"

namespace dataui {

CursorTableModel::CursorTableModel(DataSource &source, QObject *parent)
    : QAbstractTableModel(parent), source_(source)
{
    connect(&source_, &DataSource::rowsReset, this, &CursorTableModel::reload);
    connect(&source_, &DataSource::aboutToAppend, this, &CursorTableModel::readLastRows);
    connect(&source_, &DataSource::pendingRowShown, this, &CursorTableModel::showPendingRow);
    connect(&source_, &DataSource::rowEdited, this, &CursorTableModel::showEditedRow);
    // Takes the field indexes and row count the source has now; later changes arrive only through
    // the signals connected above.
    reload();
}

void CursorTableModel::setColumns(std::vector<GridColumn> columns)
{
    columns_ = std::move(columns);
    // Field indexes follow the column list, so new columns reset the model and drop every cached
    // row.
    reload();
}

void CursorTableModel::reload()
{
    beginResetModel();
    resolveFields();
    // Row numbers may mean other rows after a reset, so no cached text is kept.
    cache_.clear();
    // A pending insert adds one row past the records: 10 records while inserting give 11 rows, the
    // last being row 10.
    rows_ = source_.recordCount() + (source_.inserting() ? 1 : 0);
    endResetModel();
}

// While a new row is pending the cursor cannot be walked: the view shows it below the rows
// read now.
void CursorTableModel::readLastRows()
{
    const int count = source_.recordCount();
    if (count > 0) {
        // Fills the cache with the last page or two before Append puts the dataset into Insert,
        // after which reads are refused; row() returns at once for rows already cached.
        row(std::max(0, count - RowCache::kPageRows));
        row(count - 1);
    }
}

void CursorTableModel::showPendingRow(bool shown)
{
    const int pending = source_.recordCount();
    // Acts only when the count does not yet match, so a reset that already counted the pending row
    // does not get it added twice; the removal branch is guarded the same way.
    if (shown && rows_ == pending) {
        beginInsertRows({}, pending, pending);
        ++rows_;
        endInsertRows();
    } else if (!shown && rows_ == pending + 1) {
        beginRemoveRows({}, pending, pending);
        --rows_;
        endRemoveRows();
    }
}

void CursorTableModel::resolveFields()
{
    fields_.clear();
    db::Dataset &dataset = source_.DataSet();
    for (const GridColumn &column : columns_) {
        const std::optional<db::Field> field = dataset.Active() ? dataset.FindField(column.field) : std::nullopt;
        // -1 for a column whose field the dataset lacks, or for every column while it is closed;
        // such a column then has no type, shows no text and is not editable.
        fields_.push_back(field ? field->Index() : -1);
    }
}

QString CursorTableModel::fieldName(int column) const
{
    return column >= 0 && column < int(columns_.size()) ? columns_[size_t(column)].field : QString();
}

std::optional<db::FieldType> CursorTableModel::fieldType(int column) const
{
    const int field = column >= 0 && column < int(fields_.size()) ? fields_[size_t(column)] : -1;
    // Checked both ways, because fields_ is rebuilt only on reload while the dataset's field count
    // may have changed since.
    if (field < 0 || field >= source_.DataSet().FieldCount())
        return std::nullopt;
    return source_.DataSet().fieldDef(field).type;
}

int CursorTableModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : rows_; }

int CursorTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

RowTexts CursorTableModel::currentTexts() const
{
    RowTexts texts;
    texts.reserve(fields_.size());
    for (size_t column = 0; column < fields_.size(); ++column) {
        const std::optional<db::FieldType> type = fieldType(int(column));
        // One text per column, in column order; blob fields and unresolved columns give an empty
        // text instead of reading the value.
        texts.push_back(type && !db::isBlobType(*type) ? source_.DataSet().Fields(fields_[column]).AsString()
                                                       : QString());
    }
    return texts;
}

bool CursorTableModel::liveRow(int row) const
{
    const db::DatasetState state = source_.DataSet().State();
    // Only the cursor's current row counts as live, and only in Edit or Insert; the cache holds
    // stored values, so typed values must come from the buffer.
    return (state == db::DatasetState::Edit || state == db::DatasetState::Insert) && row == source_.currentRow();
}

const RowTexts *CursorTableModel::row(int row) const
{
    if (liveRow(row)) {
        // live_ is overwritten on each call, so a pointer returned for the live row holds only
        // until the next call.
        live_ = currentTexts();
        return &live_;
    }
    if (const RowTexts *texts = cache_.find(row))
        return texts;
    const int first = RowCache::pageStart(row);
    std::vector<RowTexts> page;
    // The whole page holding the row is read, cut at the record count, so the last page may be
    // short.
    const int count = std::min(RowCache::kPageRows, source_.recordCount() - first);
    // The visitor runs once per row while the navigator stands on it, so currentTexts reads that
    // row. A refused read caches nothing and gives null, which data() shows as empty text.
    if (!source_.readRows(first, count, [&](int) { page.push_back(currentTexts()); }))
        return nullptr;
    cache_.storePage(first, std::move(page));
    return cache_.find(row);
}

QVariant CursorTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rows_ || index.column() >= int(columns_.size()))
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        const RowTexts *texts = row(index.row());
        // A missing row or a short text vector shows as an empty text.
        return texts && size_t(index.column()) < texts->size() ? (*texts)[size_t(index.column())] : QString();
    }
    case Qt::TextAlignmentRole: {
        const std::optional<db::FieldType> type = fieldType(index.column());
        // Integer and Float columns are right-aligned; other columns keep the view's default
        // alignment.
        if (type && (db::isIntegerType(*type) || *type == db::FieldType::Float))
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }
    default:
        return {};
    }
}

QVariant CursorTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= int(columns_.size()))
        return {};
    const GridColumn &column = columns_[size_t(section)];
    // An empty title falls back to the field name.
    return column.title.isEmpty() ? column.field : column.title;
}

Qt::ItemFlags CursorTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    const std::optional<db::FieldType> type = fieldType(index.column());
    // The cell stays selectable but not editable when the model is read-only, the source has no
    // table, the field is unresolved, or the column is read-only.
    if (readOnly_ || !source_.table() || !type || columns_[size_t(index.column())].readOnly)
        return flags;
    if (*type != db::FieldType::AutoInc && !db::isBlobType(*type))
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool CursorTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const int rowNumber = index.row();
    const QString text = value.toString();
    const RowTexts *before = liveRow(rowNumber) ? nullptr : cache_.find(rowNumber);
    // A text equal to the cached stored value counts as done without touching the cursor, so
    // closing an editor unchanged starts no edit. The live row is not compared, because its cache
    // entry holds stored values.
    if (before && size_t(index.column()) < before->size() && (*before)[size_t(index.column())] == text)
        return true;
    // The source writes or holds the text and emits rowEdited, which reaches showEditedRow.
    return source_.setFieldText(rowNumber, fields_[size_t(index.column())], text);
}

void CursorTableModel::showEditedRow(int row)
{
    // Expects the cursor to be on the row, so that currentTexts reads it; every cell of the row is
    // then repainted.
    cache_.update(row, currentTexts());
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

} // namespace dataui
