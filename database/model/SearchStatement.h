#pragma once
// The one statement of a keyword search on a record table: the eight result columns, a LIKE
// comparison per used slot bound to :target0..:target3, and the order. Only names reach the
// SQL text, each as a quoted identifier; every keyword is a bound parameter.

#include "database/model/SearchConditions.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <utility>

namespace db {
class Query;
}

namespace database {

// The table searched: its name, the fields it really has, and the fields of slots 8..11 that
// fill the last four result columns (empty where there is none).
struct SearchTarget {
    QString table;
    QStringList fields;
    std::array<QString, 4> resultFields;
};

class SearchStatement final {
public:
    using Parameter = std::pair<QString, QString>; // name without ':', bound text

    // The escape character of every pattern: "%", "_" and itself are escaped with it.
    static constexpr char16_t kEscape = u'\\';

    SearchStatement(const SearchConditions &conditions, const SearchTarget &target);

    const QString &sql() const { return sql_; }
    const QList<Parameter> &parameters() const { return parameters_; }

    // Closes the query and gives it this statement and its parameters.
    void applyTo(db::Query &query) const;

    // "%" + keyword + "%", the keyword matching as typed.
    static QString containsPattern(const QString &keyword);

private:
    QString sql_;
    QList<Parameter> parameters_;
};

} // namespace database
