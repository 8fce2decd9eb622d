#include "app/ProgramHelp.h"

#include "app/ProgramFiles.h"
#include "core/Log.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>

namespace {

// The desktop opens an HTML page only with a default handler for it; without one the opener
// still starts and fails out of sight.
bool openInDesktopViewer(const QUrl &url)
{
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("text/html")});
    if (!query.waitForFinished(3000) || query.exitCode() != 0 || query.readAllStandardOutput().trimmed().isEmpty())
        return false;
    return QDesktopServices::openUrl(url);
}

} // namespace

ProgramHelp::ProgramHelp(core::Log &log, QString dataFolder)
    : log_(log), dataFolder_(std::move(dataFolder)), opener_(&openInDesktopViewer)
{
}

void ProgramHelp::Contents1Click() { open(kHelpContentsPage); }

void ProgramHelp::K1Click() { open(kHelpKeywordsPage); }

void ProgramHelp::open(const QString &page)
{
    const QString path = dataFolder_ + QLatin1Char('/') + page;
    if (!QFileInfo(path).isFile()) {
        log_.LogError(QStringLiteral("Help Error : ") + path);
        return;
    }
    const QUrl url = QUrl::fromLocalFile(path);
    if (!opener_(url) && ownView_)
        ownView_(url);
}
