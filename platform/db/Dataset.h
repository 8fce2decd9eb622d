#pragma once
// What tables and query results share: the current row's buffer, field access
// by name (without case), the navigation flags of the original cursors and the
// notice of every move and change of state.

#include "platform/db/ChangeNotifier.h"
#include "platform/db/Field.h"
#include "platform/db/TableDef.h"

#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

namespace db {

enum class DatasetState { Inactive, Browse, Edit, Insert };

class Dataset {
public:
    virtual ~Dataset() = default;
    Dataset(const Dataset &) = delete;
    Dataset &operator=(const Dataset &) = delete;

    bool Active() const { return state_ != DatasetState::Inactive; }
    DatasetState State() const { return state_; }
    bool Eof() const { return eof_; }
    bool Bof() const { return bof_; }
    bool IsEmpty() { return RecordCount() == 0; }

    virtual void First() = 0;
    virtual void Last() = 0;
    virtual void Next() = 0;
    virtual void Prior() = 0;
    virtual int RecordCount() = 0;
    // Moves up to |distance| rows; returns how many it moved (negative backwards).
    int MoveBy(int distance);

    int FieldCount() const { return int(defs_.size()); }
    Field Fields(int index);
    Field FieldByName(const QString &name); // throws DatabaseError naming the field
    std::optional<Field> FindField(const QString &name);
    const FieldDef &fieldDef(int index) const { return defs_.at(size_t(index)); }

    // Told when the cursor moves, its row is read anew, or it opens, closes,
    // changes its order or its edit state.
    ChangeNotifier &changes() { return changes_; }

protected:
    Dataset() = default;
    virtual QString datasetName() const = 0;
    virtual void setFieldValue(int index, const QVariant &value) = 0;
    virtual QVariant fieldValue(int index);
    void requireActive() const;
    void changed() { changes_.notify(); }

    std::vector<FieldDef> defs_;
    std::vector<QVariant> row_;  // the current row as last read
    std::vector<QVariant> edit_; // the pending row in edit and insert state
    bool hasRow_ = false;
    bool eof_ = true;
    bool bof_ = true;
    DatasetState state_ = DatasetState::Inactive;

    friend class Field;

private:
    ChangeNotifier changes_;
};

} // namespace db
