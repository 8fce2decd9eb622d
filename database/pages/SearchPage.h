#pragma once
// The search page "検索" of the database tab: four keyword slots, each a field of the open
// record table and a keyword, combined by AND or OR into one search on QuPhoto; the hits in
// DBGridQuery with their count, the selected hit's picture beside the conditions, deleting a
// hit's record, and laying the hits into the thumbnail grid.
//
// A search starts from a one-shot timer, so the window "検索実行中" is on screen while it runs.

#include "database/model/PhotoLookup.h"
#include "database/model/SearchConditions.h"
#include "platform/dataui/DataSource.h"
#include "platform/ui/Guard.h"
#include "viewers/PictureCache.h"

#include <QObject>
#include <QTimer>
#include <array>
#include <optional>
#include <vector>

class QAction;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QTableView;

namespace dataui {
class DBGrid;
}
namespace kit {
class TArButton;
class TArEdit;
}
namespace picture {
class Picture;
}
namespace ui {
class MessageService;
class RadioGroup;
class StatusBar;
}
namespace viewers {
class PictureControl;
class TFormMulti;
class ViewWindows;
}

namespace database {

class DatabasePages;
class PhotoDatabase;
class RecordPage;
class TDM;
class TFormPopJouken;
class TFormPopKensaku;

class SearchPage final : public QObject {
public:
    static constexpr QSize kPanel{195, 180};
    static constexpr int kGridHits = 60;

    // Fills `TabKensaku` above the frame's search grid `gridPlaceholder`, which the page's own
    // grid replaces with its column widths. `file` is the data file QuPhoto runs on. Everything
    // given, and the window of `TabKensaku`, which holds the page's two windows, must outlive
    // the page.
    SearchPage(TDM &dm, db::Database &file, PhotoDatabase &photo, RecordPage &recordPage,
               viewers::TFormMulti &FormMulti, ui::MessageService &messages, ui::StatusBar &STB,
               QWidget &TabKensaku, QTableView &gridPlaceholder);
    ~SearchPage() override;

    // The grid columns and the order choices follow the bound user fields; a switch takes the
    // hit's picture away, as a search does, and leaves the hits listed from the database open
    // before inert.
    void followSwitches(DatabasePages &pages);
    // The grid's columns from the open database's slots 8..10 and, for fields read from the
    // record table, the order choices 1..4 from slots 8..11.
    void BindUserFields(bool fromTable);
    // The file list's "伸縮": whether the search and grid pictures stretch (never without it).
    void setFileListStretch(const QCheckBox *check) { fileListStretch_ = check; }

    void ArButtonKensakuClick(int Index);
    void StartSearch();
    void ClearSearch();
    void RunSearch();
    void ShowSearchHitPicture();
    void FitSearchPicture();
    // Whether a search of the open database has hits to lay into the grid; none before the
    // first search.
    bool HasResult() const;
    void FillMultiView();
    void Delete3Click();
    // Whether the panel shows the selected hit's picture: the picture commands show the hit the
    // grid selects or nothing.
    bool ShowsSelectedHit();
    // The selected hit's picture in a view window, named by the hit's path or address field;
    // nothing while the panel shows another hit's.
    void ViewHitPicture(viewers::ViewWindows &views);

    // The field chosen for a slot, empty while none is.
    const QString &SlotField(int slot) const { return fields_[size_t(slot)]; }
    // The number of hits of the last search.
    int HitCount() const { return hits_; }

    kit::TArButton *ArButtonKensaku;
    kit::TArEdit *ArEditKeyword;
    QGroupBox *GroupKensaku;
    QPushButton *Button10;
    QPushButton *Button9;
    ui::RadioGroup *RadioJouken;
    ui::RadioGroup *RadioHyouji2;
    QCheckBox *CheckShoujun;
    dataui::DataSource DqPhoto;
    dataui::DBGrid *DBGridQuery;
    QLabel *LabelCt;
    QFrame *PanelKensaku;
    viewers::PictureControl *ImageKensaku;
    QMenu *PopQuery;
    // "単独" and "複数": the frame's picture commands.
    QAction *N4;
    QAction *N5;
    QAction *Delete3;
    QTimer TimerKensaku;
    TFormPopJouken *FormPopJouken;
    TFormPopKensaku *FormPopKensaku;

private:
    void buildControls(QWidget &TabKensaku, QTableView &gridPlaceholder);
    void connectHandlers();
    void bindColumns(const std::vector<int> &widths);
    void bindOrderChoices();
    void showSlotField(int slot, const QString &field);
    SearchConditions conditions() const;
    bool stretched() const;
    int selectedSerial();
    QString pictureKey(int serial) const;
    // The key's picture through the cache, which a write to the photo file empties first, as it
    // may have replaced or removed any picture.
    QImage cachedPicture(const QString &key, const viewers::PictureCache::CoverOf &coverOf,
                         const viewers::PictureCache::Loader &load);
    // The selected hit's picture at the cover: from its file in index mode, else stored.
    QImage hitPicture(int serial, const viewers::PictureCache::CoverOf &coverOf);
    void fillCells();
    // The stored picture of the selected hit, TaGazou standing on its row.
    picture::Picture storedPicture();
    // The selected hit's picture as read: its file in index mode, else its picture row's.
    picture::Picture hitSource();
    void setStatus(const QString &text);
    void letGoOfDatabase();
    void forgetShownHit();
    void forgetHits();

    TDM &dm_;
    db::Database &file_;
    PhotoDatabase &photo_;
    RecordPage &recordPage_;
    viewers::TFormMulti &FormMulti_;
    ui::MessageService &messages_;
    ui::ErrorReport report_;
    ui::StatusBar &STB_;
    PhotoLookup lookup_;
    const QCheckBox *fileListStretch_ = nullptr;
    viewers::PictureCache pictures_;
    quint64 picturesVersion_ = 0;
    std::array<QString, SearchConditions::kSlots> fields_;
    int hits_ = 0;
    // The hits listed were found in a database open before, which their serials name.
    bool hitsOfEarlierDatabase_ = false;
    // The serial of the hit whose picture the panel shows.
    std::optional<int> shownSerial_;
};

} // namespace database
