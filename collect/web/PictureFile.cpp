/*
 * Names and creates the local file for a downloaded picture. JoinPath builds each path, and
 * CreatePictureFile tries numbered names in the folder until one can be created anew, then returns
 * that path.
 */
#include "collect/web/PictureFile.h"

#include "collect/lists/UrlText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace collect {

QString JoinPath(const QString &folder, const QString &name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

QString CreatePictureFile(const QString &folder, int no, QByteArrayView url)
{
    // Row 7 gives "0007"; row 12345 keeps all five digits.
    const QString stem = QString::asprintf("%04d", no);
    const QString extension = QString::fromLatin1(PictureFileExtension(url));
    QDir().mkpath(folder);
    for (int k = 0;; ++k) {
        // With stem 0007 and extension ".jpg" the names tried are 0007.jpg, then 0007_1.jpg,
        // 0007_2.jpg and so on.
        const QString name = k == 0 ? stem + extension : QStringLiteral("%1_%2%3").arg(stem).arg(k).arg(extension);
        QFile file(JoinPath(folder, name));
        // Exclusive creation: a name taken meanwhile by anyone is simply not ours.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return file.fileName();
        const QFileInfo taken(file.fileName());
        // A failed open with nothing at the path, not even a dangling link, is no name clash, so
        // the loop stops here instead of trying names forever.
        if (!taken.exists() && !taken.isSymLink())
            throw std::runtime_error(
                QStringLiteral("Cannot create %1: %2").arg(file.fileName(), file.errorString()).toStdString());
    }
}

} // namespace collect
