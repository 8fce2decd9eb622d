#pragma once
// Writing a whole file at once: the new contents replace the old only when all of them were
// written, and a link at the path is refused rather than written through.

#include <QByteArray>
#include <QFileDevice>
#include <QString>

namespace setup {

bool writeAtomically(const QString &path, const QByteArray &contents, QFileDevice::Permissions permissions);

} // namespace setup
