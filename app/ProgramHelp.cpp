#include "app/ProgramHelp.h"

#include "app/ProgramFiles.h"
#include "core/Log.h"

#include <QDesktopServices>
#include <QFileInfo>

ProgramHelp::ProgramHelp(core::Log &log, QString dataFolder)
    : log_(log), dataFolder_(std::move(dataFolder)), opener_(&QDesktopServices::openUrl)
{
}

void ProgramHelp::Contents1Click() { open(kHelpContentsPage); }

void ProgramHelp::K1Click() { open(kHelpKeywordsPage); }

void ProgramHelp::open(const QString &page)
{
    const QString path = dataFolder_ + QLatin1Char('/') + page;
    if (!QFileInfo(path).isFile() || !opener_(QUrl::fromLocalFile(path)))
        log_.LogError(QStringLiteral("Help Error : ") + path);
}
