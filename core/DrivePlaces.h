#pragma once
// The places a folder list starts from on Linux, standing in for drive letters: the home
// folder, the root, and every other mounted disk.

#include <QString>
#include <QStringList>

namespace core {

QStringList DrivePlaces();

// The index of the place that holds `folder` most closely; -1 when none does.
qsizetype PlaceHolding(const QStringList &places, const QString &folder);

} // namespace core
