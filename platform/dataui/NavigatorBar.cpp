/*
 * Builds a row of four tool buttons, each bound to one cursor move on the source's dataset. A
 * click checks that the dataset is open and that no control holds a refused value, makes the move,
 * and syncs the source at once, so the views follow before the next event.
 */
#include "platform/dataui/NavigatorBar.h"

#include "platform/dataui/DataSource.h"
#include "platform/db/Dataset.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace dataui {

NavigatorBar::NavigatorBar(DataSource &source, ui::ErrorReport report, QWidget *parent)
    : QWidget(parent), source_(source), report_(std::move(report))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The first and last buttons show a bar before their arrow, as navigators do.
    First = addButton(QStringLiteral("|◀"), Qt::NoArrow, QStringLiteral("先頭"),
                      [](DataSource &s) { s.DataSet().First(); });
    Prior = addButton(QString(), Qt::LeftArrow, QStringLiteral("前"),
                      [](DataSource &s) { s.DataSet().Prior(); });
    Next = addButton(QString(), Qt::RightArrow, QStringLiteral("次"),
                     [](DataSource &s) { s.DataSet().Next(); });
    Last = addButton(QStringLiteral("▶|"), Qt::NoArrow, QStringLiteral("最後"),
                     [](DataSource &s) { s.DataSet().Last(); });
    for (QToolButton *button : {First, Prior, Next, Last})
        layout->addWidget(button);
}

QToolButton *NavigatorBar::addButton(const QString &text, Qt::ArrowType arrow, const QString &hint,
                                     void (*move)(DataSource &))
{
    auto *button = new QToolButton(this);
    button->setText(text);
    button->setArrowType(arrow);
    button->setToolTip(hint);
    button->setFixedSize(25, 25);
    // The click runs through ui::guarded with report_, so engine errors from the move go to the
    // bar's error report.
    connect(button, &QToolButton::clicked, this, ui::guarded(report_, [this, move] {
                // UpdateRecord reports the first refusal itself, so a refused move just returns
                // without moving.
                if (!source_.DataSet().Active() || !source_.UpdateRecord())
                    return;
                move(source_);
                // Looks now rather than waiting for the source's queued look, so views show the
                // new row at once.
                source_.Sync();
            }));
    return button;
}

} // namespace dataui
