/*
 * Builds the HTTP page with one client control and one address line per fetch channel, keeping
 * both in per-channel arrays. The source view takes the remaining height. ShowSource lays out long
 * lines in pieces so they stay cheap to display.
 */
#include "app/HttpPage.h"

#include "platform/http/HttpControl.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

HttpPage::HttpPage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TabHTTP"));
    auto *layout = new QVBoxLayout(this);
    // The controls are children of this page but are not added to the layout. Only the address
    // boxes and the source view are laid out.
    for (int channel = 0; channel < kChannels; ++channel) {
        auto *control = new http::HttpControl(this);
        control->setObjectName(QStringLiteral("HTTP%1").arg(channel));
        controls_[size_t(channel)] = control;
        auto *edit = new QLineEdit(this);
        edit->setObjectName(channel == 0 ? QStringLiteral("EditHttpURL")
                                         : QStringLiteral("EditHttp%1").arg(channel));
        edits_[size_t(channel)] = edit;
        layout->addWidget(edit);
    }
    MemoSrc = new QPlainTextEdit(this);
    MemoSrc->setObjectName(QStringLiteral("MemoSrc"));
    layout->addWidget(MemoSrc, 1);
}

void HttpPage::ShowSource(const QStringList &lines)
{
    QStringList shown;
    shown.reserve(lines.size());
    for (const QString &line : lines) {
        // from == 0 makes an empty line still add one empty piece. Example: a 10000-character line
        // gives pieces at 0, 4096 and 8192, the last one 1808 long.
        for (qsizetype from = 0; from == 0 || from < line.size(); from += kShownLineLength)
            shown += line.mid(from, kShownLineLength);
    }
    MemoSrc->setPlainText(shown.join(QLatin1Char('\n')));
}
