#pragma once
// Every event handler runs inside a guard: an exception that escapes it is reported (as a rule
// in the standard error box) and the program goes on with its next event.

#include <QString>
#include <concepts>
#include <functional>
#include <utility>

namespace ui {

class MessageService;

// Where the message of an escaped exception goes.
using ErrorReport = std::function<void(const QString &message)>;

// The standard error box of the service, as a report; the service must outlive the report.
ErrorReport errorBox(MessageService &messages);

// The message of the exception being handled: what() read as UTF-8, or a fixed text for
// anything that is no std::exception. Call it only inside a catch block.
QString currentExceptionMessage();

// Runs handler; an exception escaping it goes to report. Returns whether the handler ran to
// its end.
template <std::invocable Handler>
bool guard(const ErrorReport &report, Handler &&handler)
{
    try {
        std::invoke(std::forward<Handler>(handler));
        return true;
    } catch (...) {
        report(currentExceptionMessage());
        return false;
    }
}

template <std::invocable Handler>
bool guard(MessageService &messages, Handler &&handler)
{
    return guard(errorBox(messages), std::forward<Handler>(handler));
}

// handler as a callable for connect() or OnXxx events: it accepts whatever arguments handler
// takes (so connect() drops the signal's extra ones) and runs handler guarded.
template <typename Handler>
auto guarded(ErrorReport report, Handler handler)
{
    return [report = std::move(report), handler = std::move(handler)]<typename... Args>(
               Args &&...args) mutable
        requires std::invocable<Handler &, Args...>
    {
        guard(report, [&] { std::invoke(handler, std::forward<Args>(args)...); });
    };
}

template <typename Handler>
auto guarded(MessageService &messages, Handler handler)
{
    return guarded(errorBox(messages), std::move(handler));
}

} // namespace ui
