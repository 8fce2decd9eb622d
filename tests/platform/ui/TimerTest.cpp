/*
 * Tests ui::Timer, which calls OnTimer while it is enabled with a nonzero interval and passes any
 * exception from the handler to a report, a callable or a MessageService. The fixture's report
 * only collects texts, so a quiet run leaves it empty. The helpers spin a local event loop for a
 * fixed time or until a condition holds.
 */
#include "platform/ui/Timer.h"
#include "tests/support/MessageAnswerer.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Delivers timer events while the test waits the given time.
void spinFor(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Spins the event loop until done() holds or the time is up; returns done().
bool spinUntil(const std::function<bool()> &done, int timeoutMilliseconds = 5000)
{
    QEventLoop loop;
    QTimer poll;
    // Polls every millisecond and quits once done holds; otherwise the single shot quits at the
    // timeout.
    poll.callOnTimeout([&] {
        if (done())
            loop.quit();
    });
    poll.start(1);
    QTimer::singleShot(timeoutMilliseconds, &loop, &QEventLoop::quit);
    if (!done())
        loop.exec();
    return done();
}

class TimerTest : public testing::Test {
protected:
    TimerTest() { timer.OnTimer = [this] { ++ticks; }; }

    QStringList reported;
    // Declared after reported, which its report appends to.
    ui::Timer timer{[this](const QString &message) { reported.append(message); }};
    int ticks = 0;
};

TEST_F(TimerTest, TicksExactlyWhileEnabledWithAnInterval)
{
    struct Step {
        const char *name;
        std::function<void(ui::Timer &)> act;
        bool ticks;
    } steps[] = {
        {"a new timer: enabled, interval 0", [](ui::Timer &) {}, false},
        {"interval set while disabled", [](ui::Timer &t) { t.setEnabled(false); t.setInterval(5); }, false},
        {"enabled", [](ui::Timer &t) { t.setEnabled(true); }, true},
        {"interval 0", [](ui::Timer &t) { t.setInterval(0); }, false},
        {"enabled anew with interval 0", [](ui::Timer &t) { t.setEnabled(false); t.setEnabled(true); }, false},
        {"interval set while enabled", [](ui::Timer &t) { t.setInterval(5); }, true},
        {"disabled", [](ui::Timer &t) { t.setEnabled(false); }, false},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        step.act(timer);
        const int before = ticks;
        // Waiting for two ticks past the count shows the timer keeps running, not just one tick.
        if (step.ticks)
            EXPECT_TRUE(spinUntil([&] { return ticks >= before + 2; }));
        else {
            spinFor(30);
            EXPECT_EQ(ticks, before);
        }
    }
    EXPECT_TRUE(reported.isEmpty());
}

TEST_F(TimerTest, HandlerThatDisarmsFirstTicksOnlyWhileItRearms)
{
    timer.OnTimer = [this] {
        // Interval 0 stops the timer and 5 starts it again: ticks 1 and 2 rearm it, tick 3 leaves
        // it stopped at interval 0.
        timer.setInterval(0);
        if (++ticks < 3)
            timer.setInterval(5);
    };
    timer.setInterval(5);
    ASSERT_TRUE(spinUntil([&] { return ticks >= 3; }));
    // Disarmed, it ticks no more.
    spinFor(30);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(timer.interval(), 0);
}

TEST_F(TimerTest, ChangedIntervalCountsFromTheChange)
{
    QElapsedTimer sinceChange;
    qint64 tickedAfter = -1;
    timer.OnTimer = [&] {
        ++ticks;
        tickedAfter = sinceChange.isValid() ? sinceChange.elapsed() : -1;
    };
    timer.setInterval(200);
    // At 50 ms the interval goes from 200 to 100. The first tick must come about 100 ms after the
    // change, not 50 ms after it.
    QTimer::singleShot(50, [&] {
        timer.setInterval(100);
        sinceChange.start();
    });
    ASSERT_TRUE(spinUntil([&] { return ticks >= 1; }));
    EXPECT_GE(tickedAfter, 95);
}

TEST_F(TimerTest, SameIntervalAgainDoesNotPostponeTheTick)
{
    timer.setInterval(100);
    QTimer resetter;
    resetter.callOnTimeout([&] { timer.setInterval(100); });
    // Sets the same 100 ms interval every 30 ms; were the countdown restarted each time, no tick
    // would come.
    resetter.start(30);
    // A postponed tick would never come while the resetter runs.
    EXPECT_TRUE(spinUntil([&] { return ticks >= 1; }));
}

TEST(Timer, ExceptionFromTheHandlerIsShownAndTheTimerGoesOn)
{
    ui::MessageService messages;
    support::MessageAnswerer answerer(messages);
    ui::Timer timer(messages);
    int ticks = 0;
    timer.OnTimer = [&] {
        ++ticks;
        throw std::runtime_error("タイマー異常");
    };
    timer.setInterval(5);
    ASSERT_TRUE(spinUntil([&] { return ticks >= 2; }));
    // Disabling stops the count, so the boxes can be matched against it: one box per tick.
    timer.setEnabled(false);
    EXPECT_EQ(answerer.texts(), QStringList(ticks, "タイマー異常"));
}

} // namespace
