// Change notifications: writes through any cursor or query of a database and the moves of a
// cursor reach their listeners once per turn of the event loop.

#include "tests/platform/db/DbFixture.h"

#include "platform/db/ChangeListener.h"
#include "platform/db/Query.h"

#include <QCoreApplication>
#include <functional>

TEST_F(DbTest, ListenersHearOncePerTurnOfTheEventLoop)
{
    makeItems();
    db::Table a(*session, "Items");
    a.Open();
    db::Table b(*session, "Items");
    b.Open();
    int writes = 0;
    int moves = 0;
    // One listener watches writes to the whole database; the other watches only cursor b's own
    // changes.
    db::ChangeListener onWrites([&] { ++writes; });
    onWrites.watch(session->database("Photo").changes());
    db::ChangeListener onMoves([&] { ++moves; });
    onMoves.watch(b.changes());

    struct Case {
        const char *work;
        std::function<void()> run;
        int writes;
        int moves;
    } cases[] = {
        {"rows posted through two cursors",
         [&] {
             for (int no = 1; no <= 20; ++no)
                 addItem(no % 2 ? a : b, no, "n");
         },
         1, 1},
        {"a query's statement",
         [&] {
             db::Query update(*session);
             update.setSQL("UPDATE Items SET Name = :name");
             update.setParam("name", "m");
             update.ExecSQL();
         },
         1, 0},
        {"another cursor's walk", [&] { for (a.First(); !a.Eof(); a.Next()) {} }, 0, 0},
        {"the watched cursor's moves",
         [&] {
             b.First();
             b.MoveBy(5);
             b.Last();
             b.FindKey({7});
         },
         0, 1},
        {"nothing", [] {}, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.work);
        writes = moves = 0;
        c.run();
        EXPECT_EQ(writes + moves, 0); // never from inside the change itself
        QCoreApplication::processEvents();
        EXPECT_EQ(writes, c.writes);
        EXPECT_EQ(moves, c.moves);
        // A second pass of the event loop adds nothing, so no notice is still waiting to be
        // delivered.
        QCoreApplication::processEvents();
        EXPECT_EQ(writes, c.writes);
        EXPECT_EQ(moves, c.moves);
    }
}

TEST_F(DbTest, AListenerAndWhatItWatchesEndInEitherOrder)
{
    makeItems();
    int updates = 0;
    auto listener = std::make_unique<db::ChangeListener>([&] { ++updates; });
    listener->watch(session->database("Photo").changes());
    {
        db::Table t(*session, "Items");
        t.Open();
        listener->watch(t.changes());
        addItem(t, 1, "a");
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(updates, 1);

    db::Table t(*session, "Items");
    t.Open();
    listener->watch(t.changes());
    addItem(t, 2, "b");
    listener.reset(); // its queued update goes with it
    QCoreApplication::processEvents();
    EXPECT_EQ(updates, 1);
    // With the listener gone, later writes reach no one, and the count stays at 1.
    addItem(t, 3, "c");
    QCoreApplication::processEvents();
    EXPECT_EQ(updates, 1);
}
