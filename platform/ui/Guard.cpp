/*
 * Gives the message of the exception being handled by throwing it again inside a try of its own.
 */
#include "platform/ui/Guard.h"

#include <exception>

namespace ui {

QString currentExceptionMessage()
{
    try {
        // Throwing again with no exception being handled calls std::terminate; hence the rule to
        // call it only inside a catch block.
        throw;
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("Unknown exception");
    }
}

} // namespace ui
