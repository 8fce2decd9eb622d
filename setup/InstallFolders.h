#pragma once
// Where Brannock installs: the two target folders and the list of registered controls, all
// under one install prefix.

#include "setup/Reason.h"

#include <QProcessEnvironment>
#include <QString>
#include <optional>

namespace setup {

// Joins with "/" unless the folder already ends in one.
QString joinPath(const QString &folder, const QString &name);

// Makes the folder with its parents; why it could not, or nothing.
std::optional<Reason> makeFolder(const QString &folder);

class InstallFolders final {
public:
    explicit InstallFolders(QString prefix) : prefix_(std::move(prefix)) {}

    // $BRANNOCK_PREFIX when it is an absolute path, else $HOME/.local.
    static QString prefixFrom(const QProcessEnvironment &environment);

    const QString &prefix() const { return prefix_; }
    QString systemDir() const { return joinPath(prefix_, "lib/lumadex/system"); }
    QString windowsDir() const { return joinPath(prefix_, "lib/lumadex/windows"); }
    QString registeredList() const { return joinPath(prefix_, "lib/lumadex/registered.list"); }

private:
    QString prefix_;
};

} // namespace setup
