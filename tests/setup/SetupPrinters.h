#pragma once
// Readable failure messages for the setup program's texts and reasons.

#include "setup/Reason.h"

#include <QString>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *out) { *out << '"' << text.toStdString() << '"'; }

namespace setup {

inline void PrintTo(Reason reason, std::ostream *out) { *out << reasonText(reason).toStdString(); }

inline void PrintTo(const Failure &failure, std::ostream *out)
{
    *out << failure.name.toStdString() << " (" << reasonText(failure.reason).toStdString() << ")";
}

} // namespace setup
