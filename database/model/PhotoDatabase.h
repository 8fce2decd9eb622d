#pragma once
// The state of the photo database the program works on: whether one has been chosen, which
// one is open with its storage mode, the labels of its user fields, and whether the record
// page follows the record table's moves. The start-up owns one and hands it by reference to
// the pages, the registration roads and the commands that read it.

#include <QString>
#include <array>

namespace db {
class Dataset;
}

namespace database {

class PhotoDatabase final {
public:
    // The user fields that get a label: record fields 5..20, in the slots 8..23 that the
    // main window's item names give them.
    static constexpr int kFirstUserFieldSlot = 8;
    static constexpr int kUserFieldSlots = 16;
    // Slots of the four user fields that registration fills and the record page shows.
    static constexpr int kCategorySlot = 8;
    static constexpr int kTitleSlot = 9;
    static constexpr int kPathSlot = 10; // a picture's file path or web address
    static constexpr int kDescriptionSlot = 11;

    // A database has been chosen: the start-up reopen succeeded, or the user confirmed the list.
    bool DatabaseChosen() const { return databaseChosen_; }
    void setDatabaseChosen(bool chosen) { databaseChosen_ = chosen; }
    // The database the collection pages register into: the open one while one is chosen.
    QString ChosenDatabaseName() const { return databaseChosen_ ? openDatabaseName_ : QString(); }

    // The record page shows a picture for each move of the record table only while this holds.
    bool RecordPageReady() const { return recordPageReady_; }
    void setRecordPageReady(bool ready) { recordPageReady_ = ready; }

    // Follow every successful open, whoever asked for it.
    const QString &OpenDatabaseName() const { return openDatabaseName_; }
    bool IndexMode() const { return indexMode_; } // false: import mode
    void setOpened(const QString &name, bool indexMode);

    // The label of the user field in a slot of 8..23; empty where the table has fewer user
    // fields, and for every other slot.
    const QString &ItemName(int slot) const;
    // Labels from the record table's fields 5..20; a field after the 16th user field gets none.
    void BindUserFields(const db::Dataset &recordTable);
    void ClearUserFields();

private:
    bool databaseChosen_ = false;
    bool recordPageReady_ = false;
    QString openDatabaseName_;
    bool indexMode_ = false;
    std::array<QString, kUserFieldSlots> itemNames_;
};

} // namespace database
