/*
 * Builds the starting places of a folder list and finds the place that holds a folder, choosing
 * the longest matching root.
 */
#include "core/DrivePlaces.h"

#include <QDir>
#include <QStorageInfo>

namespace core {

QStringList DrivePlaces()
{
    QStringList places{QDir::homePath(), QDir::rootPath()};
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        // Only ready volumes whose device is under /dev are added, and the root is skipped because
        // it is already listed.
        if (volume.isValid() && volume.isReady() && !volume.isRoot() && volume.device().startsWith("/dev/"))
            places << volume.rootPath();
    }
    return places;
}

qsizetype PlaceHolding(const QStringList &places, const QString &folder)
{
    qsizetype best = -1;
    qsizetype bestLength = -1;
    for (qsizetype i = 0; i < places.size(); ++i) {
        const QString &root = places[i];
        // A slash is appended before the prefix test, so /mnt does not hold /mnt2. With places /
        // and /home, /home/a picks /home, because its length of 5 beats 1.
        const bool holds = folder == root || folder.startsWith(root.endsWith(u'/') ? root : root + u'/');
        if (holds && root.size() > bestLength) {
            best = i;
            bestLength = root.size();
        }
    }
    return best;
}

} // namespace core
