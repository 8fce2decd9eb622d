#pragma once
// A row being edited or inserted on a cursor. Leaving the scope before the row is posted cancels
// it, so an error never leaves a cursor that other operations share in edit or insert state.

#include "core/Log.h"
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

    // False when the engine refuses the row; the row is then cancelled with the scope. A
    // duplicate key is the caller's "already listed"; any other refusal (a full disk, a locked
    // file) is named on the error log so that it is never taken for one.
    bool TryPost(core::Log &log)
    {
        try {
            table_.Post();
            return true;
        } catch (const db::KeyViolation &) {
            return false;
        } catch (const db::DatabaseError &error) {
            log.LogError(QStringLiteral("DB Error : ") + error.message());
            return false;
        }
    }

private:
    db::Table &table_;
};

} // namespace collect
