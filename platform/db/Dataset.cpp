/*
 * Shared dataset behaviour built on the subclasses' navigation and value hooks. MoveBy steps with
 * Next and Prior, the field lookups check that the dataset is open and hand out Field views by
 * index, and fieldValue picks the buffer a Field reads.
 */
#include "platform/db/Dataset.h"

#include "platform/db/DatabaseError.h"

namespace db {

// Only steps that do not land on Eof or Bof count. For example, a distance of 3 with two rows
// ahead calls Next three times, hits Eof on the third call and returns 2.
int Dataset::MoveBy(int distance)
{
    int moved = 0;
    while (distance > 0 && !eof_) {
        Next();
        if (!eof_)
            ++moved;
        --distance;
    }
    while (distance < 0 && !bof_) {
        Prior();
        if (!bof_)
            --moved;
        ++distance;
    }
    return moved;
}

void Dataset::requireActive() const
{
    if (!Active())
        throw DatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset: %1")
                                .arg(datasetName()));
}

Field Dataset::Fields(int index)
{
    requireActive();
    if (index < 0 || index >= FieldCount())
        throw DatabaseError(QStringLiteral("Field index %1 out of range in %2").arg(index).arg(datasetName()));
    return Field(*this, index);
}

std::optional<Field> Dataset::FindField(const QString &name)
{
    // The first name that matches without case wins.
    for (int i = 0; i < FieldCount(); ++i)
        if (defs_[size_t(i)].name.compare(name, Qt::CaseInsensitive) == 0)
            return Field(*this, i);
    return std::nullopt;
}

Field Dataset::FieldByName(const QString &name)
{
    requireActive();
    if (auto field = FindField(name))
        return *field;
    throw DatabaseError(QStringLiteral("%1: Field '%2' not found").arg(datasetName(), name));
}

QVariant Dataset::fieldValue(int index)
{
    // While editing or inserting, fields read the pending edit_ buffer. Otherwise they read the
    // last row read, or a null when there is none.
    const bool editing = state_ == DatasetState::Edit || state_ == DatasetState::Insert;
    if (editing)
        return edit_[size_t(index)];
    return hasRow_ ? row_[size_t(index)] : QVariant();
}

} // namespace db
