/*
 * Carries values between one control and one field of the source's dataset. edited() puts the
 * user's value into the table's pending row, and refuse() records any refusal with the source so
 * that it blocks posts and moves. look() runs on each dataChanged of the source: it drops the held
 * edit once the field no longer holds what was written, then tells the control to show the field
 * again. holding_ and written_ together decide whether the control keeps what the user typed.
 */
#include "platform/dataui/FieldLink.h"

#include "platform/dataui/DataSource.h"
#include "platform/db/Table.h"

#include <exception>

namespace dataui {

FieldLink::FieldLink(DataSource &source, const QString &fieldName, QObject *parent)
    : QObject(parent), source_(source), fieldName_(fieldName)
{
    connect(&source_, &DataSource::dataChanged, this, &FieldLink::look);
    // Seeds the insert state so that the first look reports a new record only if an insert starts
    // after construction.
    inserting_ = source_.DataSet().State() == db::DatasetState::Insert;
}

// An empty message withdraws this link's refusal, so a destroyed control cannot keep blocking the
// source.
FieldLink::~FieldLink() { source_.setRefusal(this, {}); }

void FieldLink::setFieldName(const QString &name)
{
    fieldName_ = name;
    holding_ = false;
    refuse({});
    emit changed(false);
}

std::optional<db::Field> FieldLink::field() const
{
    db::Dataset &dataset = source_.DataSet();
    if (!dataset.Active() || fieldName_.isEmpty())
        return std::nullopt;
    return dataset.FindField(fieldName_);
}

QString FieldLink::text() const
{
    const std::optional<db::Field> f = field();
    return f ? f->AsString() : QString();
}

bool FieldLink::edited(const QVariant &value)
{
    db::Table *table = source_.table();
    std::optional<db::Field> f = field();
    if (!table || !f || f->DataType() == db::FieldType::AutoInc)
        return false;
    try {
        table->Edit();
    } catch (const std::exception &e) {
        source_.report(QString::fromUtf8(e.what()));
        return false;
    }
    try {
        f->setValue(value);
        // A value the field takes clears an earlier refusal of this link.
        refuse({});
    } catch (const std::exception &e) {
        refuse(QString::fromUtf8(e.what()));
    }
    // Read back after the set: on a refusal this is the field's unchanged value, and look()
    // compares the field against it.
    written_ = f->Value();
    holding_ = true;
    source_.noteUserEdit();
    return true;
}

void FieldLink::finishEditing()
{
    if (holding_ && !refusal_.isEmpty())
        source_.report(refusal_);
}

void FieldLink::refuse(const QString &message)
{
    refusal_ = message;
    source_.setRefusal(this, message);
}

void FieldLink::look()
{
    if (holding_) {
        const std::optional<db::Field> f = field();
        // A posted or cancelled row, a vanished field or a value written by someone else ends the
        // hold; e.g. written_ is 5 but the field now reads 7.
        if (!source_.editing() || !f || f->Value() != written_) {
            holding_ = false;
            refuse({});
        }
    }
    const bool inserting = source_.DataSet().State() == db::DatasetState::Insert;
    // True only on the look where the state turns to Insert, not on later looks while the insert
    // goes on.
    const bool newRecord = inserting && !inserting_;
    inserting_ = inserting;
    emit changed(newRecord);
}

} // namespace dataui
