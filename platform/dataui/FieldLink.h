#pragma once
// Binds one control to one field of a data source's dataset, named as the control's data
// field. Each look of the source at its dataset tells the control to show the field of the
// current row again; what the user puts into the control goes into the pending row at once,
// so that a post, or a move that posts, takes it along.

#include <QObject>
#include <QString>
#include <QVariant>
#include <optional>

namespace db {
class Field;
}

namespace dataui {

class DataSource;

class FieldLink final : public QObject {
    Q_OBJECT
public:
    // The source must outlive the link.
    FieldLink(DataSource &source, const QString &fieldName, QObject *parent = nullptr);
    ~FieldLink() override;

    DataSource &source() const { return source_; }
    const QString &fieldName() const { return fieldName_; }
    void setFieldName(const QString &name);

    // None while the dataset is closed or has no field of that name.
    std::optional<db::Field> field() const;
    // As the field shows its type (dates as yyyy/MM/dd); empty without a field.
    QString text() const;

    // The user changed the control to `value`: the dataset goes into edit state on the first
    // change and the field takes the value. A value the field refuses leaves the field as it
    // was and is reported by finishEditing(); the row stays pending, and the source refuses
    // to post it or move off it until the control holds a value the field takes, the row is
    // cancelled or the dataset posts it by itself. False when the field
    // cannot be changed here (a query's, an autoincrement, or the engine refused the edit,
    // which is reported): the control shows the field again.
    bool edited(const QVariant &value);
    // The user is done with the control (Enter, or it lost the focus).
    void finishEditing();

    // The control shows what the user put in for the pending row, and must keep it: the field
    // is not read back until the row is posted, cancelled or written by someone else.
    bool holdsEdit() const { return holding_; }

signals:
    // The field may show another value. newRecord: a new record was started since the last
    // signal.
    void changed(bool newRecord);

private:
    void look();
    void refuse(const QString &message);

    DataSource &source_;
    QString fieldName_;
    bool holding_ = false;
    QVariant written_; // the field's value after the user's last change
    QString refusal_;  // why the field refused the user's last change
    bool inserting_ = false;
};

} // namespace dataui
