/*
 * Tests ui::guard, which runs a handler, catches whatever it throws and passes the text to a
 * report; given a MessageService, that report is an error box. A MessageAnswerer hooked to the
 * service records each box in place of a user. The tests go from guard itself, through guarded
 * wrappers and GuardedConnector for signal connections, to Application::notifyGuarded, which
 * guards event delivery.
 */
#include "platform/ui/Application.h"
#include "platform/ui/Guard.h"
#include "platform/ui/GuardedConnector.h"
#include "tests/support/MessageAnswerer.h"

#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace {

// A thrown type with no std::exception base, to reach the fallback text.
struct NotAnException {};

class GuardTest : public testing::Test {
protected:
    ui::MessageService messages;
    // Declared after messages, so it is built once the service it hooks exists.
    support::MessageAnswerer answerer{messages};
};

TEST_F(GuardTest, EscapedExceptionIsShownInTheErrorBoxAndTheCallerGoesOn)
{
    struct Case {
        const char *name;
        std::function<void()> handler;
        QString shown;
    } cases[] = {
        {"std::exception, UTF-8 text", [] { throw std::runtime_error("テーブル _Link.db を開けません"); },
         "テーブル _Link.db を開けません"},
        {"derived exception", [] { throw std::out_of_range("index 7"); }, "index 7"},
        {"no std::exception", [] { throw NotAnException{}; }, "Unknown exception"},
        {"a plain value", [] { throw 42; }, "Unknown exception"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so the size check sees only that case's box.
        answerer.clear();
        // False means the handler threw. The text of std::exception and its subclasses is shown as
        // is, UTF-8 included; any other thrown type gives Unknown exception.
        EXPECT_FALSE(ui::guard(messages, c.handler));
        ASSERT_EQ(answerer.asked().size(), 1);
        const ui::Message &box = answerer.asked()[0];
        EXPECT_EQ(box.text, c.shown);
        EXPECT_EQ(box.icon, ui::Icon::Error);
        EXPECT_EQ(box.buttons, ui::Buttons::Ok);
    }
}

TEST_F(GuardTest, HandlerThatCompletesShowsNothing)
{
    int runs = 0;
    EXPECT_TRUE(ui::guard(messages, [&] { ++runs; }));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(answerer.asked().isEmpty());
}

TEST_F(GuardTest, ReportOtherThanTheBoxReceivesTheMessage)
{
    QStringList logged;
    // A callable as the report takes the message in place of the box, so nothing is asked.
    EXPECT_FALSE(ui::guard([&](const QString &message) { logged.append(message); },
                           [] { throw std::runtime_error("Timer tick failed"); }));
    EXPECT_EQ(logged, QStringList{"Timer tick failed"});
    EXPECT_TRUE(answerer.asked().isEmpty());
}

TEST_F(GuardTest, GuardedHandlersConnectWithOrWithoutTheSignalsArguments)
{
    QPushButton button;
    button.setCheckable(true);
    int plainClicks = 0;
    QList<bool> checkedStates;
    // guarded fits the signal: this lambda ignores clicked's bool, the next one takes it. The
    // throw here does not keep the later connection from running on each click.
    QObject::connect(&button, &QPushButton::clicked, &button, ui::guarded(messages, [&] {
        ++plainClicks;
        throw std::runtime_error("押せません");
    }));
    QObject::connect(&button, &QPushButton::clicked, &button,
                     ui::guarded(messages, [&](bool checked) { checkedStates.append(checked); }));

    button.click();
    button.click();

    EXPECT_EQ(plainClicks, 2);
    // A checkable button toggles on each click, so two clicks deliver true, then false.
    EXPECT_EQ(checkedStates, QList<bool>({true, false}));
    EXPECT_EQ(answerer.texts(), QStringList({"押せません", "押せません"}));
}

// A page that owns handlers: a QObject one, whose connections end with it, and a plain one,
// whose connections end with their senders.
class ClickCounter final : public QObject {
public:
    QList<bool> states;
    int plain = 0;
    void Click() { ++plain; }
    void Checked(bool checked) { states.append(checked); }
    void Fail() { throw std::runtime_error("押せません"); }
};

struct PlainPage {
    int clicks = 0;
    void Click() { ++clicks; }
};

TEST_F(GuardTest, ConnectorRunsMembersAndCallablesGuardedWithTheArgumentsTheyTake)
{
    QPushButton button;
    button.setCheckable(true);
    ClickCounter counter;
    int callableClicks = 0;
    // Binds the receiver and service once. Each call connects the signal to a member of the
    // receiver or to a callable, guarded, passing only the arguments the target takes.
    const ui::GuardedConnector on(&counter, messages);
    on(&button, &QPushButton::clicked, &ClickCounter::Click);
    on(&button, &QPushButton::clicked, &ClickCounter::Checked);
    on(&button, &QPushButton::clicked, &ClickCounter::Fail);
    on(&button, &QPushButton::clicked, [&] { ++callableClicks; });

    button.click();
    button.click();

    EXPECT_EQ(counter.plain, 2);
    EXPECT_EQ(counter.states, QList<bool>({true, false}));
    EXPECT_EQ(callableClicks, 2);
    EXPECT_EQ(answerer.texts(), QStringList({"押せません", "押せません"}));
}

TEST_F(GuardTest, ConnectionEndsWithAQObjectReceiverElseWithTheSender)
{
    QPushButton button;
    auto counter = std::make_unique<ClickCounter>();
    // ClickCounter is a QObject, so destroying it ends the connection, and the Connection then
    // tests false.
    const QMetaObject::Connection toCounter =
        ui::GuardedConnector(counter.get(), messages)(&button, &QPushButton::clicked, &ClickCounter::Click);
    counter.reset();
    EXPECT_FALSE(toCounter);

    PlainPage page;
    auto sender = std::make_unique<QPushButton>();
    // PlainPage is no QObject, so the connection lasts while the sender lives and ends when the
    // sender is destroyed.
    const QMetaObject::Connection toPage =
        ui::GuardedConnector(&page, messages)(sender.get(), &QPushButton::clicked, &PlainPage::Click);
    sender->click();
    EXPECT_EQ(page.clicks, 1);
    EXPECT_TRUE(toPage);
    sender.reset();
    EXPECT_FALSE(toPage);
}

class ThrowingWidget final : public QWidget {
public:
    int delivered = 0;

protected:
    // Throws for QEvent::User and counts User + 1, so one widget serves both the failing event and
    // the one after it.
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::User)
            throw std::runtime_error("ハンドラの例外");
        if (event->type() == QEvent::User + 1) {
            ++delivered;
            return true;
        }
        return QWidget::event(event);
    }
};

TEST_F(GuardTest, BackstopShowsAnExceptionEscapingEventDeliveryAndDeliversTheNext)
{
    ThrowingWidget widget;
    const ui::ErrorReport report = ui::errorBox(messages);
    QEvent failing(QEvent::User);
    QEvent next(QEvent::Type(QEvent::User + 1));

    // Returns false after reporting the thrown text; the next event is still delivered, returning
    // true.
    EXPECT_FALSE(ui::Application::notifyGuarded(*qApp, report, &widget, &failing));
    EXPECT_TRUE(ui::Application::notifyGuarded(*qApp, report, &widget, &next));

    EXPECT_EQ(answerer.texts(), QStringList{"ハンドラの例外"});
    EXPECT_EQ(widget.delivered, 1);
}

} // namespace
