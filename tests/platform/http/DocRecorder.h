/*
 * Records every OnDocOutput of a control in `events`, in arrival order, and passes each one on to
 * `onEvent` if it is set. The helpers only read that list: endOf finds an End event, waitForEnd
 * polls endOf, and states and body list the states and join the delivered bytes. Tests clear
 * `events` between cases to start afresh.
 */
#pragma once
// Keeps every OnDocOutput event of a control, for the tests to look at.

#include "platform/http/HttpControl.h"
#include "tests/support/EventWait.h"

#include <functional>
#include <optional>
#include <vector>

class DocRecorder final {
public:
    explicit DocRecorder(http::HttpControl &control)
    {
        // The event is stored before `onEvent` runs, so a handler already finds it in `events`.
        QObject::connect(&control, &http::HttpControl::OnDocOutput, &context_,
                         [this](const http::DocOutput &output) {
                             events.push_back(output);
                             if (onEvent)
                                 onEvent(output);
                         });
    }

    // Waits for the end event of request `number` (of any request when 0).
    bool waitForEnd(quint64 number = 0, int timeoutMs = 5000) const
    {
        return support::waitFor([&] { return endOf(number).has_value(); }, timeoutMs);
    }

    // The first match wins. With number 0, the earliest End of any request is returned.
    std::optional<http::DocOutput> endOf(quint64 number = 0) const
    {
        for (const http::DocOutput &output : events)
            if (output.OutputState() == http::DocOutput::End
                && (number == 0 || output.RequestNumber() == number))
                return output;
        return std::nullopt;
    }

    std::vector<int> states() const
    {
        std::vector<int> result;
        for (const http::DocOutput &output : events)
            result.push_back(output.OutputState());
        return result;
    }

    QByteArray body() const
    {
        QByteArray result;
        for (const http::DocOutput &output : events)
            result += output.ReadData();
        return result;
    }

    std::vector<http::DocOutput> events;
    std::function<void(const http::DocOutput &)> onEvent;

private:
    QObject context_;
};
