#pragma once
// collect/lists: the collection lists, their tables, writers and commands, the run's shared
// state and the address helpers the lists normalise with. The lowest collect library: it uses
// core and platform only, and no widgets.
//
// The data module of the picture collection: the four collection lists of the alias "Photo"
// (file list, page and picture address lists, host list) and the cursors every collection page
// works through. The start-up creates it first and hands it on by reference.

#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/ui/Guard.h"

#include <QByteArrayView>
#include <QString>

#include <functional>

namespace collect {

// The setting (section "Setting") that holds the lists' table password; empty leaves the
// tables open to all.
inline const QString kTablePasswordName = QStringLiteral("fmLumadex.TablePassword");

class TDM3 final {
public:
    TDM3(db::Session &session, QString tablePassword);
    TDM3(const TDM3 &) = delete;
    TDM3 &operator=(const TDM3 &) = delete;

    // Hands the table password to the session, then opens TaList, TaLink, TaLinkImg and TaHost
    // in that order, each on its own: a table that cannot be opened has the engine's error
    // reported, stays closed, and the others are opened all the same. With a password, a list
    // table that has none yet gets it first, so a password set after the data file was made
    // still protects the lists.
    void DM3Create(const ui::ErrorReport &report);

    void ToggleMark(db::Table &table);
    // The No for a new row: one more than the last one, 1 for an empty table. Leaves the
    // cursor on the primary key.
    int NextListNo(db::Table &table);
    void EmptyListTable(db::Table &table);
    // Leaves the cursor at the end.
    int CountRows(db::Table &table);
    // Deletes the picture-list row of an address; the picture grid is then in address order.
    bool DeletePictureUrl(QByteArrayView url);
    // Runs `work`, whose writes to the lists go into one transaction that keeps them also when
    // work throws.
    void Batch(const std::function<void()> &work);
    // The data file the lists are on, with the photo databases' tables.
    db::Database &file();

    db::Table TaList;     // file-list grid
    db::Table TaList2;    // batch work on marked files
    db::Table TaLink;     // page-address grid
    db::Table TaLink2;    // page-address writer
    db::Table TaLink3;    // page picker, source of the next No
    db::Table TaLinkImg;  // picture-address grid
    db::Table TaLinkImg2; // picture-address writer, marked rows
    db::Table TaLinkImg3; // picture picker, source of the next No
    db::Table TaHost;     // host grid and host writers

private:
    void protectTable(db::Table &table);

    db::Session &session_;
    QString tablePassword_;
};

} // namespace collect
