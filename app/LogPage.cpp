/*
 * Builds the Log page as two read-only, unwrapped text boxes side by side, each inside a captioned
 * group box.
 */
#include "app/LogPage.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

QPlainTextEdit *memoInGroup(const QString &name, const QString &caption, QBoxLayout *row,
                            QWidget *parent)
{
    auto *group = new QGroupBox(caption, parent);
    auto *memo = new QPlainTextEdit(group);
    memo->setObjectName(name);
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    (new QVBoxLayout(group))->addWidget(memo);
    // With stretch 1 on both groups, the two boxes split the page width evenly.
    row->addWidget(group, 1);
    return memo;
}

} // namespace

LogPage::LogPage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TabLog"));
    auto *row = new QHBoxLayout(this);
    MemoLog = memoInGroup(QStringLiteral("MemoLog"), QStringLiteral("Normal End"), row, this);
    MemoError = memoInGroup(QStringLiteral("MemoError"), QStringLiteral("Error"), row, this);
}
