#pragma once
// The reason the first of a series of settings writes failed, so a closing window logs one
// line however many of its values were lost.

#include "platform/settings/IniFile.h"

#include <QString>

namespace core {

class FirstWriteError final {
public:
    explicit FirstWriteError(const settings::IniFile &ini) : ini_(ini) {}

    void keep(bool written)
    {
        if (!written && reason_.isEmpty())
            reason_ = ini_.errorString();
    }
    // Empty while every write succeeded.
    const QString &reason() const { return reason_; }

private:
    const settings::IniFile &ini_;
    QString reason_;
};

} // namespace core
