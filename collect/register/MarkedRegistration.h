#pragma once
// The registration commands on marked rows: the marked files of the file list (import or index
// mode) and the marked picture addresses (index mode only) become records of the open
// database. Each batch runs to its end in the caller, its records committed a number at a time
// (RegistrationBatch); an engine error ends it and goes on to the caller, with the rows handled
// before it registered. A file that cannot be read is passed over.

#include <QDateTime>
#include <QString>

#include <functional>

namespace db {
class Table;
}
namespace database {
class PhotoDatabase;
class PictureRegistrar;
}

namespace collect {

class RegistrationBatch;
class TDM3;

// Where the commands report.
class RegistrationFrame {
public:
    virtual ~RegistrationFrame() = default;
    // A message box.
    virtual void ShowMessage(const QString &text) = 0;
    // Panel 0 of the main status bar.
    virtual void ShowStatus(const QString &text) = 0;
    // After a batch: the last new record's picture shown, the list grids refreshed.
    virtual void BatchRegistered() = 0;

protected:
    RegistrationFrame() = default;
    RegistrationFrame(const RegistrationFrame &) = default;
    RegistrationFrame &operator=(const RegistrationFrame &) = default;
};

class MarkedRegistration final {
public:
    // Everything given must outlive the commands.
    MarkedRegistration(TDM3 &dm3, database::PictureRegistrar &registrar, const database::PhotoDatabase &photo,
                       RegistrationFrame &frame);

    // The file list's 登録(&I). With `deleteRegistered` (登録時にファイル削除) a registered
    // entry's row goes, and in import mode its file too; in index mode the file is the record's
    // picture and stays.
    void RegisterMarkedFiles(bool deleteRegistered);
    // The picture list's 登録(&I). With `deleteRows` (登録時にリスト削除) each registered
    // address's row goes; rows that stay keep their mark.
    void RegisterMarkedAddresses(bool deleteRows);

private:
    // Registers the current row of TaList2; true when a record was added.
    bool RegisterListFile(const QString &title, const QString &path, const QDateTime &date, qint64 size,
                          bool deleteRegistered, RegistrationBatch &batch);
    bool databaseChosen();
    // Hands each marked row of `table` to `registerRow`, which answers whether it added a record
    // (and deletes the row when `deleteRows`), in the batch's transactions; then the count, or
    // the message that no row was marked.
    void registerMarkedRows(db::Table &table, bool deleteRows,
                            const std::function<bool(RegistrationBatch &)> &registerRow);

    TDM3 &dm3_;
    database::PictureRegistrar &registrar_;
    const database::PhotoDatabase &photo_;
    RegistrationFrame &frame_;
};

} // namespace collect
