/*
 * Fills the field and index definitions of a new record or picture table; creation code calls
 * these on a cursor's definition lists before it creates the table.
 */
#include "database/model/PhotoLayout.h"

#include "database/model/PhotoTables.h"
#include "platform/db/DatabaseError.h"

namespace database {

void DefineFixedFields(db::FieldDefs &fields)
{
    fields.Add(kSerialField, db::FieldType::SmallInt, 0, true);
    fields.Add(kPictureTypeField, db::FieldType::String, 4);
    fields.Add(kSizeField, db::FieldType::LargeInt);
    fields.Add(kPasswordField, db::FieldType::String, 16);
    fields.Add(kUpdatedField, db::FieldType::Date);
}

void AddSerialIndex(db::IndexDefs &indexes)
{
    // Swallowing the engine's error lets both DefinePictureTable and a record-table creation add
    // the index without checking first.
    try {
        indexes.Add(kSerialIndex, {kSerialField}, true);
    } catch (const db::DatabaseError &) {
        // Defined already.
    }
}

void DefinePictureTable(db::FieldDefs &fields, db::IndexDefs &indexes)
{
    fields.Add(kSerialField, db::FieldType::Integer, 0, true);
    fields.Add(kPictureField, db::FieldType::Blob, 1);
    fields.Add(kBitmapField, db::FieldType::Graphic, 1);
    AddSerialIndex(indexes);
}

} // namespace database
