#pragma once
// The structure of a photo database's two tables: the fixed fields that open every record
// table (user fields follow from field 5 on), the primary index on the serial, and the picture
// table. A record's serial is 16-bit (up to 32767); its size is 64-bit, so a file of 2 GiB or
// more keeps its true size.

#include "platform/db/TableDef.h"

namespace database {

// 連番, 画像種別, サイズ, パスワード, 更新日, in this order.
void DefineFixedFields(db::FieldDefs &fields);

// The primary index "連番" on 連番; a refusal (the index defined already) is ignored.
void AddSerialIndex(db::IndexDefs &indexes);

// 連番 (32-bit, required), 画像 (the JPEG bytes, or "www" for a bitmap) and BMP, with the
// primary index "連番".
void DefinePictureTable(db::FieldDefs &fields, db::IndexDefs &indexes);

} // namespace database
