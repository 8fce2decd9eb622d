#pragma once
// An SQL statement on one alias with :name parameters, which are always
// bound and never spliced into the text. Open gives a read-only cursor over a
// snapshot of the result; ExecSQL runs a statement that returns no rows.

#include "platform/db/Dataset.h"
#include "platform/db/ResultRows.h"
#include "platform/db/Statement.h"

#include <QHash>
#include <QString>
#include <QVariant>

namespace db {

class Session;

class Query final : public Dataset {
public:
    explicit Query(Session &session, const QString &databaseName = QStringLiteral("Photo"));
    ~Query() override;

    const QString &SQL() const { return sql_; }
    void setSQL(const QString &sql);

    // The value bound to :name (compared without case); every parameter of
    // the text needs one.
    void setParam(const QString &name, const QVariant &value);
    void clearParams() { params_.clear(); }

    void Open();
    void Close();
    int ExecSQL(); // rows changed
    // Counts the opens: each one reads its rows anew, whatever the text and the parameters.
    quint64 Openings() const { return openings_; }

    void First() override;
    void Last() override;
    void Next() override;
    void Prior() override;
    int RecordCount() override;

protected:
    QString datasetName() const override { return sql_; }
    void setFieldValue(int index, const QVariant &value) override;
    QVariant fieldValue(int index) override;

private:
    Statement prepare();
    void show(qsizetype position);
    bool showEdge(bool last);

    Session &session_;
    QString databaseName_;
    QString sql_;
    QHash<QString, QVariant> params_; // by lower-case name
    ResultRows rows_;
    qsizetype position_ = 0;
    quint64 openings_ = 0;
    std::vector<char> loaded_; // the fields of the current row read into its buffer
};

} // namespace db
