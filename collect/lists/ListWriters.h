#pragma once
// The writers of the page-address, picture-address and host lists, as the crawler, the crawl
// start and the picture store use them.
//
// Addresses and hosts come as the crawler's byte strings and are kept in the URL and Host
// columns one character per byte (Latin-1, ListText.h). Pages arrive in any encoding, and an
// address found in one may hold raw bytes that are valid in none: this is the only text form
// in which each distinct byte string is one distinct value, so the unique address key judges
// the bytes themselves and the HTTP control is given back exactly the address that was found.
// A grid that wants readable non-ASCII text decodes AddressBytes() of the value for display
// only; nothing ever writes such a display form back.

#include "collect/lists/DataMd3.h"
#include "core/LinkMode.h"
#include "core/Log.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QHash>

#include <functional>
#include <optional>

namespace collect {

// The form in which an address is listed and looked up: trimmed of blanks and control bytes at
// both ends, then normalised.
QByteArray ListedForm(QByteArrayView url);

enum WriteOp : int {
    opInsert = 1,
    opUpdate = 2, // any op but opInsert updates
};

class ListWriters final {
public:
    // The mode words are read at every write, so they are the caller's own array.
    ListWriters(TDM3 &dm3, const core::ModeWords &modeWords, core::Log &log);

    // Whether an address fits the lists whole; a longer one is named on the error log and is
    // not listed.
    bool FitsAddress(QByteArrayView url);

    // Insert: true when the row was added (false for an address already listed). Update of
    // Mode and Comment: true when the address was found. An empty address writes nothing.
    bool WriteLinkRecord(QByteArrayView host, QByteArrayView url, WriteOp op, core::LinkMode mode, int link);
    // The same for the picture list; an update logs its outcome.
    bool WritePictureRecord(QByteArrayView host, QByteArrayView url, WriteOp op, core::LinkMode mode);

    // Makes `host` the one host at distance `link`, taking over the row that held that
    // distance; any row `host` had at another distance goes. Always true.
    bool UpdateHostLink(QByteArrayView host, int link);
    // Counts a page link to `host`, or lists it one step beyond `level`. On return `level` is
    // the distance to record for the link. True when the host was new.
    bool RegisterHost(QByteArrayView host, int &level);

    // Runs `work`, whose writes go into one transaction that keeps them also when work throws.
    // Meanwhile the hosts' link counts are written once, at its end.
    void Batch(const std::function<void()> &work);

    // Rows a channel took and never settled (the program ended during a run) wait again.
    // Gives the lowest No among the page rows released.
    std::optional<int> ReleaseStartedRows();

private:
    struct AddressList {
        db::Table &writer;
        db::Table &picker; // source of the next No
    };
    enum class Update { NotFound, Posted, Refused };

    // What a batch holds back until its end.
    struct BatchState {
        struct HostCount {
            int link = 0;
            int uncounted = 0; // links met since the row was read
        };
        QHash<QString, HostCount> hosts;
        QHash<db::Table *, int> nextNo; // by picker
        QDateTime today = QDate::currentDate().startOfDay();
    };

    QDateTime listingDay() const;
    int nextNo(db::Table &picker);
    void endBatch();
    bool insertAddress(const AddressList &list, QByteArrayView host, const QString &url, core::LinkMode mode,
                       std::optional<int> link);
    Update updateAddress(const AddressList &list, const QString &url, core::LinkMode mode);
    std::optional<int> releaseStartedRows(const AddressList &list);
    // The listed form of a non-empty address that fits the lists whole.
    std::optional<QByteArray> listable(QByteArrayView url);
    const QString &wordOf(core::LinkMode mode) const;

    TDM3 &dm3_;
    const core::ModeWords &modeWords_;
    core::Log &log_;
    std::optional<BatchState> batch_;
};

} // namespace collect
