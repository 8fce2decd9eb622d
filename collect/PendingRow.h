#pragma once
// A row being edited or inserted on a cursor. Leaving the scope before the row is posted cancels
// it, so an error never leaves a cursor that other operations share in edit or insert state.

#include "platform/db/DatabaseError.h"
#include "platform/db/Table.h"

namespace collect {

class PendingRow final {
public:
    enum Start { Edit, Insert };

    PendingRow(db::Table &table, Start start) : table_(table)
    {
        if (start == Edit)
            table_.Edit();
        else
            table_.Insert();
    }
    ~PendingRow() { table_.Cancel(); }
    PendingRow(const PendingRow &) = delete;
    PendingRow &operator=(const PendingRow &) = delete;

    db::Field operator[](const QString &fieldName) { return table_.FieldByName(fieldName); }

    void Post() { table_.Post(); }

    // False when the engine refuses the row (a duplicate key among others); the row is then
    // cancelled with the scope.
    bool TryPost()
    {
        try {
            table_.Post();
            return true;
        } catch (const db::DatabaseError &) {
            return false;
        }
    }

private:
    db::Table &table_;
};

} // namespace collect
