/*
 * Converts address cells between their stored form and readable text on display, when an editor
 * opens and when it commits. Editors other than QLineEdit get the base class behavior.
 */
#include "collect/listpages/AddressDelegate.h"

#include "collect/lists/ListText.h"

#include <QLineEdit>

namespace collect {
namespace {

// The stored text is turned into its address bytes, and those into display text.
QString shown(const QVariant &stored) { return AddressDisplay(AddressBytes(stored.toString())); }

} // namespace

QString AddressDelegate::displayText(const QVariant &value, const QLocale &locale) const
{
    return QStyledItemDelegate::displayText(shown(value), locale);
}

void AddressDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        line->setText(shown(index.data(Qt::EditRole)));
    else
        QStyledItemDelegate::setEditorData(editor, index);
}

void AddressDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    // The typed text goes back through TypedAddress and AddressText before it reaches the model.
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        model->setData(index, AddressText(TypedAddress(line->text())), Qt::EditRole);
    else
        QStyledItemDelegate::setModelData(editor, model, index);
}

} // namespace collect
