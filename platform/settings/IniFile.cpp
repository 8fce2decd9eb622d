/*
 * Keeps settings in memory, read from disk once, and answers every read from memory. Each write
 * reads the file again, sets its one value and replaces the file whole through QSaveFile. A failed
 * write still keeps the value in memory and records why in error_, which a later successful write
 * clears.
 */
#include "platform/settings/IniFile.h"

#include "platform/settings/WholeNumber.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QDebug>
#include <utility>

namespace settings {

IniFile::IniFile() : IniFile(defaultPath()) {}

// A file that exists but cannot be read starts this object empty rather than failing.
IniFile::IniFile(QString path)
    : path_(std::move(path)), content_(readDisk().value_or(IniContent{}))
{
}

QString IniFile::defaultPath()
{
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // An empty or relative XDG_CONFIG_HOME is ignored, as isAbsolutePath is false for both, and
    // ~/.config is used instead.
    if (!QDir::isAbsolutePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/Varnok/Tessaro.ini");
}

QString IniFile::ReadString(const QString &section, const QString &name,
                            const QString &defaultValue) const
{
    return content_.find(section, name).value_or(defaultValue);
}

int IniFile::ReadInteger(const QString &section, const QString &name, int defaultValue) const
{
    const std::optional<QString> text = content_.find(section, name);
    // Stored text that is no whole number, such as "12abc", gives the default.
    return text ? WholeNumber(*text).value_or(defaultValue) : defaultValue;
}

bool IniFile::ReadBool(const QString &section, const QString &name, bool defaultValue) const
{
    // Any nonzero integer reads as true ("2" too); text that is no integer gives the default.
    return ReadInteger(section, name, defaultValue ? 1 : 0) != 0;
}

bool IniFile::WriteString(const QString &section, const QString &name, const QString &value)
{
    // The file is read again so that values written there by other objects are kept; when it
    // cannot be read nothing is written, as writing only this object's content would drop them.
    std::optional<IniContent> merged = readDisk();
    std::optional<QString> failure;
    if (!merged) {
        failure = QStringLiteral("the file cannot be read");
    } else {
        merged->set(section, name, value);
        failure = writeDisk(*merged);
    }
    // content_ becomes the merged disk state, so values other objects wrote become visible here.
    if (!failure) {
        content_ = std::move(*merged);
        error_.clear();
        return true;
    }
    // On failure only the one value changes in memory; the disk content seen is not taken over.
    content_.set(section, name, value);
    error_ = QStringLiteral("Cannot write the settings file %1: %2").arg(path_, *failure);
    qWarning().noquote() << error_;
    return false;
}

bool IniFile::WriteInteger(const QString &section, const QString &name, int value)
{
    return WriteString(section, name, QString::number(value));
}

bool IniFile::WriteBool(const QString &section, const QString &name, bool value)
{
    return WriteInteger(section, name, value ? 1 : 0);
}

std::optional<IniContent> IniFile::readDisk() const
{
    const QFileInfo info(path_);
    // A missing file counts as empty, so the first write creates it.
    if (!info.exists())
        return IniContent{};
    QFile file(path_);
    // Only a regular file is opened, so a pipe or device in its place never blocks a read.
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return IniContent::parse(file.readAll());
}

std::optional<QString> IniFile::writeDisk(const IniContent &content) const
{
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(QFileInfo(path_).absolutePath()))
        return QStringLiteral("its folder cannot be created");
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // The file may hold a proxy address and other private values: the user's alone.
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return file.errorString();
    // A full disk may take part of the bytes without an error: only a file written whole
    // replaces the old one, else the temporary file goes with `file`.
    const QByteArray bytes = content.toBytes();
    const qint64 written = file.write(bytes);
    // Example: 10 bytes of which 6 were taken with no error set gives "only 6 of 10 bytes could be
    // written".
    if (written != bytes.size())
        return file.error() != QFileDevice::NoError
            ? file.errorString()
            : QStringLiteral("only %1 of %2 bytes could be written").arg(written).arg(bytes.size());
    // Only commit replaces the old file; on any earlier return QSaveFile discards what it wrote.
    if (!file.flush() || !file.commit())
        return file.errorString();
    return std::nullopt;
}

} // namespace settings
