#pragma once
// One connector per window or page connects its controls' signals to handlers that run guarded,
// so each connection names only its sender, its signal and its handler.

#include "platform/ui/Guard.h"

#include <QObject>
#include <functional>
#include <type_traits>
#include <utility>

namespace ui {

// A handler is a member function of Receiver, run on the receiver, or any callable; either takes
// as many of the signal's arguments as it declares. A connection ends with the receiver when that is a
// QObject, else with the sender.
template <typename Receiver>
class GuardedConnector final {
public:
    GuardedConnector(Receiver *receiver, ErrorReport report) : receiver_(receiver), report_(std::move(report)) {}
    GuardedConnector(Receiver *receiver, MessageService &messages) : GuardedConnector(receiver, errorBox(messages)) {}

    template <typename Sender, typename Signal, typename Handler>
    QMetaObject::Connection operator()(const Sender *sender, Signal signal, Handler handler) const
    {
        return QObject::connect(sender, signal, context(sender), guarded(report_, bound(std::move(handler))));
    }

private:
    template <typename Handler>
    auto bound(Handler handler) const
    {
        if constexpr (std::is_member_function_pointer_v<Handler>)
            return [receiver = receiver_, handler]<typename... Args>(Args &&...args)
                requires std::invocable<Handler, Receiver *, Args...>
            { std::invoke(handler, receiver, std::forward<Args>(args)...); };
        else
            return handler;
    }

    const QObject *context(const QObject *sender) const
    {
        if constexpr (std::is_base_of_v<QObject, Receiver>)
            return receiver_;
        else
            return sender;
    }

    Receiver *receiver_;
    ErrorReport report_;
};

} // namespace ui
