#pragma once
// Keeps the Qt warnings (and worse) logged while it lives, in place of printing them.

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace support {

class WarningLog final {
public:
    WarningLog() : previous_(qInstallMessageHandler(&WarningLog::keep)) { kept().clear(); }
    ~WarningLog() { qInstallMessageHandler(previous_); }
    WarningLog(const WarningLog &) = delete;
    WarningLog &operator=(const WarningLog &) = delete;

    const QStringList &lines() const { return kept(); }

private:
    static QStringList &kept()
    {
        static QStringList lines;
        return lines;
    }
    static void keep(QtMsgType type, const QMessageLogContext &, const QString &text)
    {
        if (type != QtDebugMsg && type != QtInfoMsg)
            kept() << text;
    }

    QtMessageHandler previous_;
};

} // namespace support
