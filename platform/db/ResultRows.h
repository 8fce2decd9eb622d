#pragma once
// The rows of a query's result as the engine gave them: numbers in place, texts and blobs in
// blocks of bytes that never move, turned into field values only when a field is read.
// Cleared, it keeps its blocks for the next result, so a query run again neither hands its
// memory back to the system nor faults it in anew.

#include "platform/db/FieldValue.h"
#include "platform/db/TableDef.h"

#include <QVariant>
#include <memory>
#include <vector>

namespace db {

class Statement;

class ResultRows final {
public:
    // Starts an empty result of `columns` columns.
    void clear(int columns);
    // Keeps the statement's current row, each column read as its field's type.
    void append(const std::vector<FieldDef> &defs, const Statement &statement);

    qsizetype size() const { return columns_ == 0 ? 0 : qsizetype(cells_.size()) / columns_; }
    bool empty() const { return cells_.empty(); }
    // The bytes of the texts and blobs kept since the last clear.
    qsizetype bytes() const { return bytes_; }
    QVariant value(qsizetype row, int column, FieldType type) const;
    // A column that never holds a null as a whole number.
    qint64 integer(qsizetype row, int column) const { return cells_[size_t(row * columns_ + column)].integer; }

private:
    struct Cell {
        union {
            qint64 integer;
            double real;
            const char *bytes;
        };
        quint32 size;
        StoredValue::Kind kind;
    };
    struct Block {
        std::unique_ptr<char[]> data;
        qsizetype size;
    };
    static constexpr qsizetype kBlockSize = qsizetype(1) << 20;

    const char *keep(QByteArrayView bytes);

    int columns_ = 0;
    std::vector<Cell> cells_;
    std::vector<Block> blocks_;
    size_t block_ = 0;  // the block being filled
    qsizetype used_ = 0; // its bytes taken
    qsizetype bytes_ = 0;
};

} // namespace db
