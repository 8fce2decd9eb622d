#pragma once
// The data sources of the photo data module's record and picture cursors: DtPhoto feeds the
// record page's field controls, DtGazou its hidden bitmap control. They live beside the pages
// because the module itself has no widgets; they must outlive every control bound to them.

#include "database/model/DataMod.h"
#include "platform/dataui/DataSource.h"

namespace database {

struct PhotoSources final {
    // `file` is the data file the module's tables are on.
    PhotoSources(TDM &dm, db::Database &file) : DtPhoto(dm.TaPhoto, file), DtGazou(dm.TaGazou, file) {}

    dataui::DataSource DtPhoto;
    dataui::DataSource DtGazou;
};

} // namespace database
