// A cursor standing on or passing a row with a large blob holds its bytes at most once: moves,
// refreshes and seeks leave them in the row until the field is read, and a row read anew drops
// the bytes of the one before.

#include "tests/platform/db/DbFixture.h"

#include "tests/support/ProcessMemory.h"

#include <functional>
#include <malloc.h>

namespace {

constexpr qsizetype kLargeBytes = qsizetype(16) << 20;
constexpr int kRows = 6;
constexpr int kLargeRow = 3;

qsizetype sizeOf(int no) { return no == kLargeRow ? kLargeBytes : 100 + no; }

QByteArray pictureOf(int no) { return QByteArray(sizeOf(no), char('a' + no)); }

qsizetype pictureSize(db::Table &t) { return t.FieldByName("Picture").AsBytes().size(); }

class LargeBlob : public DbTest {
protected:
    // Large blocks come from the system and go back to it when freed (by default the allocator
    // keeps a freed one for the next), so the resident peak counts the copies held.
    static void SetUpTestSuite() { mallopt(M_MMAP_THRESHOLD, 128 << 10); }

    void SetUp() override
    {
        DbTest::SetUp();
        db::Table create(*session, "Pictures");
        create.fieldDefs().Add("No", db::FieldType::Integer, 0, true);
        create.fieldDefs().Add("Picture", db::FieldType::Blob);
        create.indexDefs().Add("", {"No"}, true);
        create.CreateTable();
        db::Table t(*session, "Pictures");
        t.Open();
        for (int no = 1; no <= kRows; ++no) {
            t.Append();
            t.FieldByName("No").setAsInteger(no);
            t.FieldByName("Picture").setAsBytes(pictureOf(no));
            t.Post();
        }
    }
};

struct Road {
    const char *name;
    std::function<void(db::Table &)> run;
};

void walkReading(db::Table &t)
{
    for (t.First(); !t.Eof(); t.Next())
        EXPECT_EQ(pictureSize(t), sizeOf(t.FieldByName("No").AsInteger()));
}

const Road kRoads[] = {
    {"walked, each picture read", walkReading},
    {"walked twice without reading", [](db::Table &t) {
         for (int pass = 0; pass < 2; ++pass)
             for (t.First(); !t.Eof(); t.Next()) {
             }
     }},
    {"found, read, refreshed and read again", [](db::Table &t) {
         for (int i = 0; i < 3; ++i) {
             ASSERT_TRUE(t.FindKey({kLargeRow}));
             EXPECT_EQ(pictureSize(t), kLargeBytes);
             t.Refresh();
             EXPECT_EQ(pictureSize(t), kLargeBytes);
         }
     }},
    {"found again and again from a neighbour", [](db::Table &t) {
         for (int i = 0; i < 3; ++i) {
             ASSERT_TRUE(t.FindKey({kLargeRow}));
             EXPECT_EQ(pictureSize(t), kLargeBytes);
             ASSERT_TRUE(t.FindKey({kLargeRow + 1}));
             t.Prior();
             EXPECT_EQ(pictureSize(t), kLargeBytes);
         }
     }},
    // Last, as it adds a row.
    {"posted, refreshed and read", [](db::Table &t) {
         t.Append();
         t.FieldByName("No").setAsInteger(kRows + 1);
         t.FieldByName("Picture").setAsBytes(pictureOf(kLargeRow));
         t.Post();
         t.Refresh();
         EXPECT_EQ(pictureSize(t), kLargeBytes);
     }},
};

TEST_F(LargeBlob, ACursorHoldsALargeBlobAtMostOnce)
{
    for (const Road &road : kRoads) {
        SCOPED_TRACE(road.name);
        db::Table t(*session, "Pictures");
        t.Open();
        support::resetPeakResident();
        const double before = support::residentMb();
        road.run(t);
        const double copies = (support::peakResidentMb() - before) / double(kLargeBytes >> 20);
        EXPECT_LT(copies, 1.5);
    }
}

TEST_F(LargeBlob, ALargeBlobReadsBackWholeOnEveryRoad)
{
    db::Table t(*session, "Pictures");
    t.Open();
    walkReading(t);
    ASSERT_TRUE(t.FindKey({kLargeRow}));
    EXPECT_EQ(t.FieldByName("Picture").AsBytes(), pictureOf(kLargeRow));
    // A row left unread keeps its place while other rows are written, and edited it keeps its
    // picture.
    ASSERT_TRUE(t.FindKey({kLargeRow}));
    {
        db::Table other(*session, "Pictures");
        other.Open();
        ASSERT_TRUE(other.FindKey({1}));
        other.Edit();
        other.FieldByName("Picture").setAsBytes("changed");
        other.Post();
    }
    t.Edit();
    t.FieldByName("No").setAsInteger(kRows + 1);
    t.Post();
    ASSERT_TRUE(t.FindKey({kRows + 1}));
    EXPECT_EQ(t.FieldByName("Picture").AsBytes(), pictureOf(kLargeRow));
    ASSERT_TRUE(t.FindKey({1}));
    EXPECT_EQ(t.FieldByName("Picture").AsBytes(), QByteArray("changed"));
}

} // namespace
