#pragma once
// Row numbers of a table in the order of its active index, counted by SQL beside the cursor:
// the cursor can be put on row n, and the number of the row it stands on can be told, without
// walking to it. Only for a cursor whose whole table is in view (no range).

#include "platform/db/Database.h"
#include "platform/db/Table.h"

#include <QString>
#include <QVariantList>
#include <memory>
#include <vector>

namespace dataui {

class TableOrdinals final {
public:
    // Null when the table's order has no index to count by, or a range hides part of it.
    // `identity` names the fields that tell apart rows with the same key.
    static std::unique_ptr<TableOrdinals> create(db::Table &table, db::Database &database, int recordCount,
                                                 std::vector<int> identity);

    // Puts the cursor on row `row`; false when the table has no such row (any more).
    bool seek(int row);
    // The number of the cursor's current row, as its values place it in the order.
    int ordinalOfCurrent();

private:
    TableOrdinals(db::Table &table, db::Database &database, std::vector<int> key, std::vector<int> identity);
    int count(const QString &where, const QVariantList &binds);
    QVariantList storedValues(const std::vector<int> &fields);

    db::Table &table_;
    db::Database &database_;
    std::vector<int> key_;      // field positions of the index
    std::vector<int> identity_;
    QString from_;              // " FROM <table>"
    QString keyColumns_;        // "k1,k2"
    QString sameKey_;           // rows whose key is ?1..?m
    QString beforeKey_;         // rows whose key sorts before ?1..?m (blank values first)
};

} // namespace dataui
