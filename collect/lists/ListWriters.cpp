/*
 * Writes page, picture and host rows. An address is trimmed, normalised and length-checked first,
 * then inserted with the next No or found by its KeyURL key and updated, with Comment always set
 * to the mode's word. Inside Batch, a per-run cache holds each picker's next No, each host's extra
 * link count and the listing day. A burst of inserts therefore reads each picker's last row once
 * and writes each host's count once, at the end. Host rows are found by name and can also be found
 * by distance through the Link index.
 */
#include "collect/lists/ListWriters.h"

#include "collect/lists/CrawlTables.h"
#include "collect/lists/ListText.h"
#include "collect/lists/PendingRow.h"
#include "collect/lists/UrlText.h"
#include "platform/db/HeldFailure.h"

#include <QDate>
#include <QScopeGuard>

#include <algorithm>
#include <climits>

namespace collect {
namespace {

QDateTime today() { return QDate::currentDate().startOfDay(); }

// Blanks and control characters (every byte up to and including the space) off both ends.
QByteArrayView trimmed(QByteArrayView text)
{
    const auto blank = [](char c) { return uchar(c) <= ' '; };
    while (!text.isEmpty() && blank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && blank(text.back()))
        text.chop(1);
    return text;
}

// A host row as it is first listed or taken over by a crawl start: no links counted yet.
void fillHostRow(PendingRow &row, const QString &host, int link, const QDateTime &day)
{
    // In the host table, URL and Image are counters that start at zero, and countHostLinks adds to
    // URL.
    row[kHostField].setAsString(host);
    row[kLevelField].setAsInteger(0);
    row[kDateField].setAsDateTime(day);
    row[kUrlField].setAsInteger(0);
    row[kImageField].setAsInteger(0);
    row[kLinkField].setAsInteger(link);
}

// Adds `links` to the link count of the host row the cursor stands on.
void countHostLinks(db::Table &hosts, int links)
{
    PendingRow row(hosts, PendingRow::Edit);
    // This is a read, add and post on the current row. A count of 3 with 2 more links becomes 5.
    row[kUrlField].setAsInteger(row[kUrlField].AsInteger() + links);
    row.Post();
}

} // namespace

// Trimming comes before normalising, so NormalizeUrl never sees leading or trailing control bytes.
QByteArray ListedForm(QByteArrayView url) { return NormalizeUrl(trimmed(url)); }

ListWriters::ListWriters(TDM3 &dm3, const core::ModeWords &modeWords, core::Log &log)
    : dm3_(dm3), modeWords_(modeWords), log_(log)
{
}

bool ListWriters::FitsAddress(QByteArrayView url)
{
    // The limit applies to the listed form's bytes: 8192 bytes fit and 8193 do not.
    if (url.size() <= kMaxAddressBytes)
        return true;
    // Only the first 256 bytes are shown. A cut in the middle of a UTF-8 sequence makes
    // AddressDisplay fall back to one character per byte.
    log_.LogError(QStringLiteral("URL Too Long : ") + AddressDisplay(url.first(256)));
    return false;
}

std::optional<QByteArray> ListWriters::listable(QByteArrayView url)
{
    if (url.isEmpty())
        return std::nullopt;
    QByteArray listed = ListedForm(url);
    if (!FitsAddress(listed))
        return std::nullopt;
    return listed;
}

const QString &ListWriters::wordOf(core::LinkMode mode) const { return modeWords_.at(size_t(mode)); }

bool ListWriters::WriteLinkRecord(QByteArrayView host, QByteArrayView url, WriteOp op, core::LinkMode mode,
                                  int link)
{
    const std::optional<QByteArray> listed = listable(url);
    if (!listed)
        return false;
    const QString address = AddressText(*listed);
    // Rows are posted on the writer and numbered from the picker, so the grid cursor TaLink stays
    // where the user left it.
    const AddressList list{dm3_.TaLink2, dm3_.TaLink3};
    if (op == opInsert)
        return insertAddress(list, host, address, mode, link);
    // A refused edit still counts as found for the page list.
    return updateAddress(list, address, mode) != Update::NotFound;
}

bool ListWriters::WritePictureRecord(QByteArrayView host, QByteArrayView url, WriteOp op, core::LinkMode mode)
{
    const std::optional<QByteArray> listed = listable(url);
    if (!listed)
        return false;
    const QString address = AddressText(*listed);
    const AddressList list{dm3_.TaLinkImg2, dm3_.TaLinkImg3};
    if (op == opInsert)
        return insertAddress(list, host, address, mode, std::nullopt);
    switch (updateAddress(list, address, mode)) {
    case Update::NotFound:
        log_.LogError(QStringLiteral("Error ") + AddressDisplay(*listed));
        return false;
    case Update::Posted:
        log_.LogNormal(QStringLiteral("Update Done ") + AddressDisplay(*listed) + QLatin1Char(' ') + wordOf(mode));
        break;
    // The address was found, so the call still returns true. Refusals other than a duplicate key
    // were already logged by TryPost.
    case Update::Refused:
        break;
    }
    return true;
}

// The unique address key is what keeps an address from being listed twice: the row is
// inserted without looking first and a refused post means "already listed".
bool ListWriters::insertAddress(const AddressList &list, QByteArrayView host, const QString &url,
                                core::LinkMode mode, std::optional<int> link)
{
    list.writer.Open();
    // The No is taken before the insert starts, because NextListNo opens and moves the picker.
    const int no = nextNo(list.picker);
    PendingRow row(list.writer, PendingRow::Insert);
    row[kNoField].setAsInteger(no);
    // Only page rows carry a Link distance. Picture rows leave that column as the insert creates
    // it.
    if (link)
        row[kLinkField].setAsInteger(*link);
    row[kUrlField].setAsString(url);
    row[kHostField].setAsString(AddressText(host));
    row[kDateField].setAsDateTime(listingDay());
    row[kModeField].setAsInteger(mode);
    row[kCommentField].setAsString(wordOf(mode));
    if (!row.TryPost(log_))
        return false;
    // The cached No advances only when a row was posted. If the cache holds 42, a posted insert
    // moves it to 43, while a duplicate leaves it at 42.
    if (batch_)
        ++batch_->nextNo[&list.picker];
    return true;
}

// Nothing but the batch's own writes can list a row while it runs.
// Reading the clock and the time zone costs more than a row: a batch reads them once.
QDateTime ListWriters::listingDay() const
{
    return batch_ ? batch_->today : today();
}

int ListWriters::nextNo(db::Table &picker)
{
    // Outside a batch, every insert reads the picker's last row afresh.
    if (!batch_)
        return dm3_.NextListNo(picker);
    auto known = batch_->nextNo.find(&picker);
    // The first insert of a batch reads each picker once. Later inserts use the cached value.
    if (known == batch_->nextNo.end())
        known = batch_->nextNo.insert(&picker, dm3_.NextListNo(picker));
    return *known;
}

void ListWriters::Batch(const std::function<void()> &work)
{
    // A nested Batch only runs its work. The outermost call alone flushes the held-back state.
    if (batch_) {
        work();
        return;
    }
    batch_.emplace();
    // The guard clears the batch state however dm3_.Batch returns, including by a throw.
    const auto done = qScopeGuard([this] { batch_.reset(); });
    dm3_.Batch([&] {
        // What the batch held back is written also when work ends early.
        db::HeldFailure failure;
        // endBatch runs before the held failure is rethrown, so the host counts are posted inside
        // the same transaction.
        failure.run(work);
        endBatch();
        failure.rethrow();
    });
}

void ListWriters::endBatch()
{
    // The state is moved out and batch_ is cleared before the flush, so a throw part way leaves no
    // batch behind.
    BatchState state = std::move(*batch_);
    batch_.reset();
    db::Table &hosts = dm3_.TaHost;
    for (auto host = state.hosts.cbegin(); host != state.hosts.cend(); ++host) {
        // Hosts with nothing held back are skipped, for example a host first listed during the
        // batch and never met again.
        if (host->uncounted == 0)
            continue;
        hosts.setIndexName(QString());
        // A host row that can no longer be found is passed over and its held count is dropped.
        if (hosts.FindKey({host.key()}))
            countHostLinks(hosts, host->uncounted);
    }
}

ListWriters::Update ListWriters::updateAddress(const AddressList &list, const QString &url, core::LinkMode mode)
{
    list.writer.Open();
    list.writer.setIndexName(QStringLiteral("KeyURL"));
    if (!list.writer.FindKey({url}))
        return Update::NotFound;
    PendingRow row(list.writer, PendingRow::Edit);
    row[kModeField].setAsInteger(mode);
    row[kCommentField].setAsString(wordOf(mode));
    if (!row.TryPost(log_))
        return Update::Refused;
    return Update::Posted;
}

std::optional<int> ListWriters::ReleaseStartedRows()
{
    // The picture list is released first, and its lowest No is discarded. Only the page list's
    // lowest No is returned.
    releaseStartedRows({dm3_.TaLinkImg2, dm3_.TaLinkImg3});
    return releaseStartedRows({dm3_.TaLink2, dm3_.TaLink3});
}

std::optional<int> ListWriters::releaseStartedRows(const AddressList &list)
{
    std::optional<int> lowest;
    db::Table &rows = list.writer;
    rows.Open();
    rows.setIndexName(QString());
    for (rows.First(); !rows.Eof(); rows.Next()) {
        if (rows.FieldByName(kModeField).AsInteger() != core::mdStarted)
            continue;
        // If started rows 7 and 3 are released, the result is 3. It stays empty when no row was
        // started.
        lowest = std::min(lowest.value_or(INT_MAX), rows.FieldByName(kNoField).AsInteger());
        PendingRow row(rows, PendingRow::Edit);
        row[kModeField].setAsInteger(core::mdNotVisited);
        row[kCommentField].setAsString(wordOf(core::mdNotVisited));
        // Post is used rather than TryPost, so a refused row throws and ends the walk at that row.
        row.Post();
    }
    return lowest;
}

bool ListWriters::UpdateHostLink(QByteArrayView host, int link)
{
    db::Table &hosts = dm3_.TaHost;
    const QString name = AddressText(host);
    hosts.Open();
    // The host key is unique: a row the host has at another distance would refuse the takeover.
    hosts.setIndexName(QString());
    if (hosts.FindKey({name}))
        hosts.Delete();
    hosts.setIndexName(kLinkField);
    // FindNearest places the cursor on the row with this distance or the next one after it. A
    // takeover happens only on an exact match: asking for 2 with rows at 1 and 3 lands on 3, so a
    // new row is inserted.
    hosts.FindNearest({link});
    // Editing an empty table inserts.
    const bool taken = hosts.FieldByName(kLinkField).AsInteger() == link;
    PendingRow row(hosts, taken ? PendingRow::Edit : PendingRow::Insert);
    // A takeover rewrites every column, so the replaced host's counters go back to zero.
    fillHostRow(row, name, link, listingDay());
    row.Post();
    return true;
}

bool ListWriters::RegisterHost(QByteArrayView host, int &level)
{
    const QString name = AddressText(host);
    if (batch_) {
        // On a batch hit, the link is held back and the level comes from the cache without reading
        // the table.
        if (const auto known = batch_->hosts.find(name); known != batch_->hosts.end()) {
            ++known->uncounted;
            level = known->link;
            return false;
        }
    }
    db::Table &hosts = dm3_.TaHost;
    hosts.Open();
    hosts.setIndexName(QString());
    // For a known host, the recorded distance replaces the caller's level.
    if (hosts.FindKey({name})) {
        level = hosts.FieldByName(kLinkField).AsInteger();
        if (batch_)
            batch_->hosts.insert(name, {level, 1});
        else
            countHostLinks(hosts, 1);
        return false;
    }
    PendingRow row(hosts, PendingRow::Insert);
    // The level is raised before the write, so a caller's level of 2 lists the host at 3 and gets
    // 3 back.
    fillHostRow(row, name, ++level, listingDay());
    row.Post();
    if (batch_)
        batch_->hosts.insert(name, {level, 0});
    return true;
}

} // namespace collect
