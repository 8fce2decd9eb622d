#pragma once
// A log that keeps its lines, for tests that check what the program logged.

#include "core/Log.h"

#include <QStringList>

namespace support {

class RecordingLog final : public core::Log {
public:
    void LogNormal(const QString &text) override { normal << text; }
    void LogError(const QString &text) override { errors << text; }

    QStringList normal;
    QStringList errors;
};

} // namespace support
