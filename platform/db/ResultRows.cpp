/*
 * Holds a query result as cells_ in row-major order, columns_ cells per row, so cell (row, column)
 * sits at row * columns_ + column. Numbers sit in the cell itself. Text and blob bytes are copied
 * by keep into large blocks, and the cell records a pointer into them. value rebuilds a
 * StoredValue from a cell and hands it to fromStored.
 */
#include "platform/db/ResultRows.h"

#include <algorithm>
#include <cstring>

namespace db {

void ResultRows::clear(int columns)
{
    columns_ = columns;
    cells_.clear();
    // blocks_ is kept and only the fill position resets, so the next result reuses the memory
    // already allocated.
    block_ = 0;
    used_ = 0;
    bytes_ = 0;
}

const char *ResultRows::keep(QByteArrayView bytes)
{
    // A value too long for the rest of a block starts the next one that holds it; a value longer
    // than a block gets one of its own size.
    while (block_ < blocks_.size() && used_ + bytes.size() > blocks_[block_].size) {
        ++block_;
        used_ = 0;
    }
    if (block_ == blocks_.size()) {
        const qsizetype size = std::max(kBlockSize, bytes.size());
        // The bytes live in their own allocation, so kept pointers stay valid when blocks_
        // reallocates and moves the Block records.
        blocks_.push_back({std::make_unique_for_overwrite<char[]>(size_t(size)), size});
    }
    char *kept = blocks_[block_].data.get() + used_;
    // An empty value copies nothing, and its cell points at the current position with size 0.
    if (!bytes.isEmpty())
        std::memcpy(kept, bytes.data(), size_t(bytes.size()));
    used_ += bytes.size();
    bytes_ += bytes.size();
    return kept;
}

void ResultRows::append(const std::vector<FieldDef> &defs, const Statement &statement)
{
    for (size_t c = 0; c < defs.size(); ++c) {
        const StoredValue v = readColumn(defs[c].type, statement, int(c));
        // Initialises the union through its integer member. A real then overwrites it, and bytes
        // are replaced by the kept copy, because the statement's view ends when it steps.
        Cell cell{{v.integer}, 0, v.kind};
        if (v.kind == StoredValue::Kind::Real) {
            cell.real = v.real;
        } else if (v.kind == StoredValue::Kind::Bytes) {
            cell.bytes = keep(v.bytes);
            cell.size = quint32(v.bytes.size());
        }
        cells_.push_back(cell);
    }
}

QVariant ResultRows::value(qsizetype row, int column, FieldType type) const
{
    const Cell &cell = cells_[size_t(row * columns_ + column)];
    StoredValue v{cell.kind, 0, 0, {}};
    switch (cell.kind) {
    case StoredValue::Kind::Integer: v.integer = cell.integer; break;
    case StoredValue::Kind::Real: v.real = cell.real; break;
    case StoredValue::Kind::Bytes: v.bytes = QByteArrayView(cell.bytes, cell.size); break;
    case StoredValue::Kind::Null: break;
    }
    return fromStored(type, v);
}

} // namespace db
