#include "collect/register/RegistrationBatch.h"

#include "core/LocalFiles.h"
#include "platform/db/Database.h"
#include "platform/db/HeldFailure.h"

namespace collect {
namespace {

// Enough that a commit costs little beside its records, few enough that the journal of one
// transaction stays small in import mode.
constexpr int kRecordsPerTransaction = 64;

} // namespace

RegistrationBatch::RegistrationBatch(db::Database &file) : file_(file) {}

void RegistrationBatch::Run(const std::function<void()> &work)
{
    db::HeldFailure failure;
    file_.transaction([&] { failure.run(work); });
    removeCommittedFiles();
    failure.rethrow();
}

void RegistrationBatch::Registered(const QString &fileToRemove)
{
    if (!fileToRemove.isEmpty())
        removals_ << fileToRemove;
    if (++uncommitted_ < kRecordsPerTransaction)
        return;
    file_.commitSoFar();
    uncommitted_ = 0;
    removeCommittedFiles();
}

void RegistrationBatch::removeCommittedFiles()
{
    for (const QString &path : std::as_const(removals_))
        core::RemoveFile(path);
    removals_.clear();
}

} // namespace collect
