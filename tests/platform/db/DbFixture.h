#pragma once
// A session on a fresh data folder, with helpers to make small tables.

#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>
#include <memory>

class DbTest : public ::testing::Test {
protected:
    void SetUp() override { session = std::make_unique<db::Session>(dir.path()); }

    // A table "Items" with a primary key No, a secondary index on Name and a
    // unique index KeyURL.
    void makeItems()
    {
        db::Table t(*session, "Items.db");
        t.fieldDefs().Add("No", db::FieldType::Integer, 0, true);
        t.fieldDefs().Add("Name", db::FieldType::String, 10);
        t.fieldDefs().Add("URL", db::FieldType::String, 200);
        t.fieldDefs().Add("When", db::FieldType::Date);
        t.indexDefs().Add("", {"No"}, true);
        t.indexDefs().Add("Name", {"Name"});
        t.indexDefs().Add("KeyURL", {"URL"}, false, true);
        t.CreateTable();
    }

    void addItem(db::Table &t, int no, const QVariant &name, const QString &url = {})
    {
        t.Append();
        t.FieldByName("No").setAsInteger(no);
        t.FieldByName("Name").setValue(name);
        t.FieldByName("URL").setAsString(url.isEmpty() ? QString("u%1").arg(no) : url);
        t.Post();
    }

    // The values of one field walking the whole cursor from the first row.
    static QStringList walk(db::Table &t, const QString &field)
    {
        QStringList seen;
        for (t.First(); !t.Eof(); t.Next())
            seen << t.FieldByName(field).AsString();
        return seen;
    }

    support::ScratchDir dir;
    std::unique_ptr<db::Session> session;
};
