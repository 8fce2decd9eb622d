#pragma once
// Points the settings file at another folder while it lives, for tests of a settings store
// that refuses writes.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace support {

class ConfigHome final {
public:
    explicit ConfigHome(const QString &folder) : previous_(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("XDG_CONFIG_HOME", folder.toLocal8Bit());
    }
    ~ConfigHome() { qputenv("XDG_CONFIG_HOME", previous_); }
    ConfigHome(const ConfigHome &) = delete;
    ConfigHome &operator=(const ConfigHome &) = delete;

private:
    QByteArray previous_;
};

} // namespace support
