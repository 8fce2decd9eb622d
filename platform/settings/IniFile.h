#pragma once
// platform/settings: the program's settings, kept in one INI file in the user's config
// folder with the semantics of the registry key it stands in for. Uses Qt Core only.

#include "platform/settings/IniContent.h"

#include <QString>

namespace settings {

// The registry-backed INI object of the original. The file is read once when the object is
// made; every write merges its one value into the file as it is on disk then, so objects
// alive at the same time never drop each other's values. Nothing here throws.
class IniFile final {
public:
    IniFile();
    explicit IniFile(QString path);

    // $XDG_CONFIG_HOME/Varnok/Tessaro.ini, else ~/.config/Varnok/Tessaro.ini.
    static QString defaultPath();
    const QString &path() const { return path_; }

    QString ReadString(const QString &section, const QString &name,
                       const QString &defaultValue) const;
    // Decimal, "$1F" or "0x1F" hex, with an optional sign; the default on anything else.
    int ReadInteger(const QString &section, const QString &name, int defaultValue) const;
    // True when the stored integer is not 0.
    bool ReadBool(const QString &section, const QString &name, bool defaultValue) const;

    // False when the file could not be written (see errorString); the value is kept in
    // memory all the same.
    bool WriteString(const QString &section, const QString &name, const QString &value);
    bool WriteInteger(const QString &section, const QString &name, int value);
    bool WriteBool(const QString &section, const QString &name, bool value);

    // Why the last write failed; empty after a write that succeeded.
    const QString &errorString() const { return error_; }

private:
    // Nothing when the file exists but cannot be read.
    std::optional<IniContent> readDisk() const;
    // Nothing when written, else the reason it was not.
    std::optional<QString> writeDisk(const IniContent &content) const;

    QString path_;
    IniContent content_;
    QString error_;
};

} // namespace settings
