#pragma once
// The keyword search without its page: the conditions turned into one statement on the open
// database's record table and run on TDM's QuPhoto.

#include "database/model/SearchConditions.h"
#include "database/model/SearchStatement.h"

namespace database {

class PhotoDatabase;
class TDM;

// The statement on the open database's record table. Slot and order fields are checked against
// the table as the engine has it now, so a field of a database open earlier is passed over.
SearchStatement BuildSearch(TDM &dm, const PhotoDatabase &open, const SearchConditions &conditions);

// Runs BuildSearch's statement on QuPhoto, leaving it open on the hits, on its first one, and
// gives their number. When the engine refuses, its DatabaseError goes on and QuPhoto stays
// closed.
int RunSearch(TDM &dm, const PhotoDatabase &open, const SearchConditions &conditions);

} // namespace database
