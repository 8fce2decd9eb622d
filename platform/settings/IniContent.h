#pragma once
// The sections and values of a settings file, as they are held in memory and as
// they are written on disk. Names are compared without case, as the registry does.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <optional>

namespace settings {

class IniContent final {
public:
    // Reads what it can: lines it cannot understand are dropped.
    static IniContent parse(QByteArrayView bytes);
    QByteArray toBytes() const;

    std::optional<QString> find(QStringView section, QStringView name) const;
    // One entry per name: overwriting keeps the spelling stored first.
    void set(const QString &section, const QString &name, const QString &value);

private:
    struct Entry {
        QString name;
        QString value;
    };
    struct Section {
        QString name;
        QList<Entry> entries;
    };

    QList<Section> sections_;
};

} // namespace settings
