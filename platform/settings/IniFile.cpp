#include "platform/settings/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QDebug>
#include <limits>
#include <utility>

namespace settings {
namespace {

int digitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (base == 16 && u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (base == 16 && u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

std::optional<int> parseInteger(QStringView text)
{
    bool negative = false;
    if (text.startsWith(u'+') || text.startsWith(u'-')) {
        negative = text.startsWith(u'-');
        text = text.sliced(1);
    }
    int base = 10;
    if (text.startsWith(u'$')) {
        base = 16;
        text = text.sliced(1);
    } else if (text.startsWith(u"0x", Qt::CaseInsensitive)) {
        base = 16;
        text = text.sliced(2);
    }
    if (text.isEmpty())
        return std::nullopt;
    const qint64 limit = negative ? -qint64(std::numeric_limits<int>::min())
                                  : qint64(std::numeric_limits<int>::max());
    qint64 magnitude = 0;
    for (const QChar c : text) {
        const int digit = digitValue(c, base);
        if (digit < 0)
            return std::nullopt;
        magnitude = magnitude * base + digit;
        if (magnitude > limit)
            return std::nullopt;
    }
    return int(negative ? -magnitude : magnitude);
}

} // namespace

IniFile::IniFile() : IniFile(defaultPath()) {}

IniFile::IniFile(QString path)
    : path_(std::move(path)), content_(readDisk().value_or(IniContent{}))
{
}

QString IniFile::defaultPath()
{
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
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
    return text ? parseInteger(*text).value_or(defaultValue) : defaultValue;
}

bool IniFile::ReadBool(const QString &section, const QString &name, bool defaultValue) const
{
    return ReadInteger(section, name, defaultValue ? 1 : 0) != 0;
}

bool IniFile::WriteString(const QString &section, const QString &name, const QString &value)
{
    std::optional<IniContent> merged = readDisk();
    std::optional<QString> failure;
    if (!merged) {
        failure = QStringLiteral("the file cannot be read");
    } else {
        merged->set(section, name, value);
        failure = writeDisk(*merged);
    }
    if (!failure) {
        content_ = std::move(*merged);
        error_.clear();
        return true;
    }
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
    if (!QDir().mkpath(QFileInfo(path_).absolutePath()))
        return QStringLiteral("its folder cannot be created");
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // The file may hold a proxy address and other private values: the user's alone.
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return file.errorString();
    file.write(content.toBytes());
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

} // namespace settings
