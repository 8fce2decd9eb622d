#pragma once
// The one road from a photo's serial to its rows: its record on TDM's TaPhoto and its picture
// row on TaGazou. The record page, the search page and the grid fill all find a photo here;
// each tells its own status panel when the picture table does not open.

#include <QString>
#include <functional>

namespace database {

class TDM;

class PhotoLookup final {
public:
    using StatusReport = std::function<void(const QString &text)>;

    PhotoLookup(TDM &dm, StatusReport status);

    // Opens TaGazou and seeks the serial's picture row; true when there is one (the cursor then
    // rests on it). A picture table that does not open gives false and the status
    // "画像ファイル Cannot Open".
    bool LocatePicture(int serial);
    // TaPhoto on the serial's record, on the index it has (a record table only has its primary
    // one), then, with andPicture, TaGazou on its picture row as LocatePicture puts it; true when
    // all that was sought is there. A missing record is sought no further.
    bool LocatePhoto(int serial, bool andPicture);

private:
    TDM &dm_;
    StatusReport status_;
};

} // namespace database
