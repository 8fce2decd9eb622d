#pragma once
// The database list "データベースリスト": a modal choice of one catalogued database. Its grid
// shows the catalogue's names read-only; the grid's current row, which is the catalogue
// cursor's, is the choice. Made once at start-up; its place is stored when it closes.

#include "database/pages/PlacedDialog.h"
#include <memory>

class QPushButton;

namespace db {
class Database;
class Table;
}
namespace dataui {
class DBGrid;
class DataSource;
}

namespace database {

class TFormDBList final : public PlacedDialog {
public:
    // The list at its stored place. `catalogue` is TDM's TaIndex on `photoFile`.
    TFormDBList(db::Table &catalogue, db::Database &photoFile, QWidget *parent = nullptr);
    ~TFormDBList() override;

    // Shows the list modally on the catalogue's rows as they are now; mrOk (1) or mrCancel (2).
    int ShowModal();

    // The catalogue's data source, which other read-only views of the current name may share.
    dataui::DataSource &DtIndex() const { return *DtIndex_; }

    dataui::DBGrid *DBGrid1;
    QPushButton *BitBtnShuuryou;
    QPushButton *Button1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:

    std::unique_ptr<dataui::DataSource> DtIndex_;
};

} // namespace database
