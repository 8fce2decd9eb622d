/*
 * Binds a QLineEdit to one field through a FieldLink: typed text goes to the link, and the link's
 * changed signal repaints the text unless the link holds an edit it has not accepted.
 */
#include "platform/dataui/DBEdit.h"

namespace dataui {

DBEdit::DBEdit(DataSource &source, const QString &dataField, QWidget *parent)
    : QLineEdit(parent), link_(source, dataField, this)
{
    connect(this, &QLineEdit::textChanged, this, &DBEdit::changed);
    connect(this, &QLineEdit::textEdited, this, [this](const QString &typed) {
        // When the link does not take the typed text, the field's value is shown again, unless the
        // link still holds an edit.
        if (!link_.edited(typed))
            showField(false);
    });
    connect(this, &QLineEdit::editingFinished, &link_, &FieldLink::finishEditing);
    connect(&link_, &FieldLink::changed, this, &DBEdit::showField);
    showField(false);
}

void DBEdit::showField(bool newRecord)
{
    if (link_.holdsEdit())
        return;
    const QString value = link_.text();
    // setText raises textChanged and so changed; a new record showing the same text needs changed
    // emitted by hand.
    if (value != text())
        setText(value);
    else if (newRecord)
        emit changed();
}

} // namespace dataui
