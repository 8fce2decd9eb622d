#pragma once
// The photo databases' share of the start-up: the picture browser, the thumbnail grid with its
// settings window, and, over the data file, the record page with the database setup pages, the
// picture-input window, the database list and the search page with its two windows.

#include <memory>

class CollectionAssembly;
class TFormMain;

namespace database {
class DatabaseSetupPages;
class PhotoDatabase;
class PictureInput;
class RecordPage;
class SearchPage;
class TDM;
class TFormDBList;
class TFormDirectory;
class TFormGazouSet;
struct PhotoSources;
}
namespace db {
class Database;
}
namespace ui {
class MessageService;
}
namespace viewers {
class TFormMulti;
class TFormSetteiMulti;
class ViewWindows;
}

// The pages over the data file, made whole or not at all.
class PhotoFilePages final {
public:
    PhotoFilePages(TFormMain &frame, ui::MessageService &messages, database::TDM &dm, database::PhotoDatabase &photo,
                   db::Database &photoFile, viewers::ViewWindows &views, database::TFormDirectory &formDirectory,
                   viewers::TFormMulti &formMulti, CollectionAssembly &collection);
    ~PhotoFilePages();
    PhotoFilePages(const PhotoFilePages &) = delete;
    PhotoFilePages &operator=(const PhotoFilePages &) = delete;

    database::RecordPage &RecordPage() const { return *recordPage_; }
    database::SearchPage &SearchPage() const { return *searchPage_; }

private:
    // The record page's picture input, over the picture browser and the picture-input window.
    void connectPictureInput(TFormMain &frame, database::TFormDirectory &formDirectory);

    // The record and picture cursors' data sources outlive the record page bound to them.
    std::unique_ptr<database::PhotoSources> photoSources_;
    std::unique_ptr<database::RecordPage> recordPage_;
    // Owns the item list's source, which its grids on the main window read until it goes.
    std::unique_ptr<database::DatabaseSetupPages> setupPages_;
    std::unique_ptr<database::TFormGazouSet> formGazouSet_;
    std::unique_ptr<database::PictureInput> pictureInput_;
    std::unique_ptr<database::TFormDBList> formDBList_;
    // Works on the record page, the grid window and the data module, so it goes before them.
    std::unique_ptr<database::SearchPage> searchPage_;
};

class PhotoAssembly final {
public:
    // Without `photoFile` (the data file could not be opened), or when one of them fails to be
    // made, the pages over the data file are left out and the failure shown. Everything given
    // must outlive this object.
    PhotoAssembly(TFormMain &frame, ui::MessageService &messages, database::TDM &dm, database::PhotoDatabase &photo,
                  viewers::ViewWindows &views, CollectionAssembly &collection, db::Database *photoFile);
    ~PhotoAssembly();
    PhotoAssembly(const PhotoAssembly &) = delete;
    PhotoAssembly &operator=(const PhotoAssembly &) = delete;

    viewers::TFormMulti &FormMulti() const { return *formMulti_; }
    viewers::TFormSetteiMulti &FormSetteiMulti() const { return *formSetteiMulti_; }
    // Null when not made.
    PhotoFilePages *OnFile() const { return onFile_.get(); }

private:
    std::unique_ptr<database::TFormDirectory> formDirectory_;
    // The settings window refers to the grid, so it goes first.
    std::unique_ptr<viewers::TFormMulti> formMulti_;
    std::unique_ptr<viewers::TFormSetteiMulti> formSetteiMulti_;
    std::unique_ptr<PhotoFilePages> onFile_;
};
