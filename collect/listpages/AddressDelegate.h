#pragma once
// The cells of an address or host column: the stored bytes read as UTF-8 where they are valid
// UTF-8, and an edited value stored as the UTF-8 bytes of what the user typed.

#include <QStyledItemDelegate>

namespace collect {

class AddressDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QString displayText(const QVariant &value, const QLocale &locale) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
};

} // namespace collect
