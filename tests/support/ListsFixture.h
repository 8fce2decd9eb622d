#pragma once
// The collection lists on a fresh data file of the test's own, with a log that keeps its lines.

#include "collect/lists/DataMd3.h"
#include "collect/lists/ListText.h"
#include "collect/lists/ListWriters.h"
#include "core/LinkMode.h"
#include "core/Log.h"
#include "data/ShippedSchema.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "tests/support/RecordingLog.h"
#include "tests/support/TempHome.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

inline void PrintTo(const QString &text, std::ostream *out) { *out << '"' << text.toStdString() << '"'; }

using support::RecordingLog;


// One program start on a data folder: its own session and data module.
struct ProgramStart {
    ProgramStart(const QString &dataDir, const QString &tablePassword) : session(dataDir), dm3(session, tablePassword)
    {
        session.setShippedSchema("Photo", data::shippedSchema());
    }

    std::vector<db::Table *> cursors()
    {
        return {&dm3.TaList,    &dm3.TaList2,    &dm3.TaLink,     &dm3.TaLink2, &dm3.TaLink3,
                &dm3.TaLinkImg, &dm3.TaLinkImg2, &dm3.TaLinkImg3, &dm3.TaHost};
    }

    db::Session session;
    collect::TDM3 dm3;
};

class ListsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dm3.DM3Create([](const QString &message) { ADD_FAILURE() << message.toStdString(); });
    }

    // The rows of a table in primary-key order, each as the listed fields joined by "|".
    QStringList rows(const QString &table, const QStringList &fields)
    {
        db::Table t(start.session, table);
        t.Open();
        QStringList seen;
        for (t.First(); !t.Eof(); t.Next()) {
            QStringList values;
            for (const QString &field : fields)
                values << t.FieldByName(field).AsString();
            seen << values.join('|');
        }
        return seen;
    }

    void expectNoPendingRow()
    {
        for (db::Table *cursor : start.cursors()) {
            SCOPED_TRACE(cursor->TableName().toStdString());
            EXPECT_NE(cursor->State(), db::DatasetState::Edit);
            EXPECT_NE(cursor->State(), db::DatasetState::Insert);
        }
    }

    support::ScratchDir dir;
    ProgramStart start{dir.path(), QString()};
    collect::TDM3 &dm3 = start.dm3;
    core::ModeWords words = core::standardModeWords();
    RecordingLog log;
    collect::ListWriters writers{dm3, words, log};
};
