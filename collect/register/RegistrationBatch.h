#pragma once
// The transactions of a registration command on marked rows: its records are committed a
// bounded number at a time, so a batch of thousands is bound neither by one commit per record
// nor by a journal that holds all of it. Each record's writes stay all or nothing on their own.
// An error ends the batch with the records before it kept; a registered file to be removed goes
// only once its record and its list row's deletion are committed.

#include <QString>
#include <QStringList>

#include <functional>

namespace db {
class Database;
}

namespace collect {

class RegistrationBatch final {
public:
    explicit RegistrationBatch(db::Database &file);

    // Runs work in the batch's transactions; an error that ends it goes on once what was
    // written before it is committed.
    void Run(const std::function<void()> &work);
    // Inside Run, after each record added; `fileToRemove`, unless empty, is removed once the
    // record is committed.
    void Registered(const QString &fileToRemove);

private:
    void removeCommittedFiles();

    db::Database &file_;
    int uncommitted_ = 0;
    QStringList removals_;
};

} // namespace collect
