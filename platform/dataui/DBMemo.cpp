/*
 * Binds a QPlainTextEdit to one field through a FieldLink: typed text goes to the link, and the
 * link's changed signal puts the field's text back unless the link holds an edit.
 */
#include "platform/dataui/DBMemo.h"

namespace dataui {

DBMemo::DBMemo(DataSource &source, const QString &dataField, QWidget *parent)
    : QPlainTextEdit(parent), link_(source, dataField, this)
{
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        // The document is not to be replaced from inside its own change.
        if (!showing_ && !link_.edited(toPlainText()))
            QMetaObject::invokeMethod(this, &DBMemo::showField, Qt::QueuedConnection);
    });
    connect(&link_, &FieldLink::changed, this, &DBMemo::showField);
    showField();
}

void DBMemo::showField()
{
    if (link_.holdsEdit())
        return;
    const QString value = link_.text();
    if (value == toPlainText())
        return;
    showing_ = true;
    setPlainText(value);
    showing_ = false;
}

void DBMemo::focusOutEvent(QFocusEvent *event)
{
    // Losing focus finishes the held edit, as editingFinished does for a line edit.
    link_.finishEditing();
    QPlainTextEdit::focusOutEvent(event);
}

} // namespace dataui
