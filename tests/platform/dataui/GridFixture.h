#pragma once
// A session on a fresh data folder with a small table "Items" (primary key No, a secondary
// index on Name with ties and blanks, a unique index KeyURL), open on the grid's cursor.

#include "platform/dataui/CursorTableModel.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "tests/support/TempHome.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

class GridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        session = std::make_unique<db::Session>(dir.path());
        db::Table create(*session, "Items.db");
        create.fieldDefs().Add("No", db::FieldType::Integer, 0, true);
        create.fieldDefs().Add("Name", db::FieldType::String, 10);
        create.fieldDefs().Add("URL", db::FieldType::String, 200);
        create.indexDefs().Add("", {"No"}, true);
        create.indexDefs().Add("Name", {"Name"});
        create.indexDefs().Add("KeyURL", {"URL"}, false, true);
        create.CreateTable();
        table = std::make_unique<db::Table>(*session, "items");
        table->Open();
        // Out of key order; two blank names and a tie on "b".
        for (const auto &[no, name] : {std::pair{30, "c"}, {10, "b"}, {20, ""}, {50, "a"}, {40, "b"}, {5, ""}})
            addItem(*table, no, name);
        table->First();
    }

    db::Database &database() { return session->database("Photo"); }

    static void addItem(db::Table &t, int no, const QString &name)
    {
        t.Append();
        t.FieldByName("No").setAsInteger(no);
        t.FieldByName("Name").setAsString(name);
        t.FieldByName("URL").setAsString(QString("u%1").arg(no));
        t.Post();
    }

    // What a column shows, row by row.
    static QStringList shown(const dataui::CursorTableModel &model, int column = 0)
    {
        QStringList texts;
        for (int row = 0; row < model.rowCount(); ++row)
            texts << model.data(model.index(row, column)).toString();
        return texts;
    }

    int currentNo() const { return table->FieldByName("No").AsInteger(); }

    // The model shows these rows (by No), and the cursor and the source stand on row `no`.
    void expectRowsAndCurrent(const dataui::CursorTableModel &model, const QStringList &numbers, int no) const
    {
        EXPECT_EQ(shown(model), numbers);
        EXPECT_EQ(currentNo(), no);
        EXPECT_EQ(model.source().currentRow(), numbers.indexOf(QString::number(no)));
    }

    void collectReports(dataui::DataSource &source)
    {
        source.setErrorReport([this](const QString &message) { reports << message; });
    }

    QStringList reports;

    support::ScratchDir dir;
    std::unique_ptr<db::Session> session;
    std::unique_ptr<db::Table> table;
};
