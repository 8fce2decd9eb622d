#pragma once
// A cursor on one table, with the navigation and edit states of the original
// engine: moving a cursor that is editing posts (or drops an untouched) row
// first; Delete leaves it on the following row; a duplicate key on Post is a
// KeyViolation and the row stays pending until Cancel. Moves are keyset seeks
// on the active index (O(log n)); a forward walk reads the rows ahead into the
// cursor's own store, more at a time the longer it goes on, until anything is
// written. A blob of a megabyte or more is read from its row only when its field is read (the
// row as it is stored then). No statement stays open between calls.

#include "platform/db/Dataset.h"
#include "platform/db/ResultRows.h"
#include "platform/db/TableDef.h"

#include <QString>
#include <QVariantList>

namespace db {

class Database;
class Session;
class Statement;

class Table final : public Dataset {
public:
    explicit Table(Session &session, const QString &tableName = {},
                   const QString &databaseName = QStringLiteral("Photo"));
    ~Table() override;

    const QString &TableName() const { return tableName_; }
    void setTableName(const QString &name);
    const QString &DatabaseName() const { return databaseName_; }
    void setDatabaseName(const QString &alias);

    void Open();
    void Close();

    // The empty name selects the primary key (natural order when there is none).
    const QString &IndexName() const { return indexName_; }
    void setIndexName(const QString &name);

    void First() override;
    void Last() override;
    void Next() override;
    void Prior() override;
    int RecordCount() override;

    // Row numbers (from 0) in the cursor's order within its range: blank key
    // values first, rows of the same key in the order they were added. Counted
    // through the index, without reading the rows before.
    int RowNumber(); // of the current row; -1 when there is none
    // False, the cursor unmoved, when there is no such row.
    bool MoveToRow(int row);

    void Edit();
    void Insert();
    void Append();
    void Post();
    void Cancel();
    void Delete();
    bool Modified() const { return modified_; }

    // Seeks on the first values.size() fields of the active index.
    bool FindKey(const QVariantList &values);
    void FindNearest(const QVariantList &values);
    void SetRange(const QVariantList &start, const QVariantList &end);
    void CancelRange();
    void Refresh();

    void EmptyTable();

    // Structure for CreateTable; after Open, the table's own definitions.
    FieldDefs &fieldDefs() { return fieldDefs_; }
    IndexDefs &indexDefs() { return indexDefs_; }
    void CreateTable();
    void DeleteTable();
    bool Exists();

protected:
    QString datasetName() const override { return tableName_; }
    void setFieldValue(int index, const QVariant &value) override;
    QVariant fieldValue(int index) override;

private:
    // The row number last counted or reached by a step, for one row, data version and order:
    // a walk by single steps then tells each row's number without counting the rows before it.
    struct KnownRow {
        qint64 rowid = 0;
        quint64 version = 0;
        int number = -1;
        bool last = false; // the row ends the order, its number not counted yet
    };
    struct Condition {
        QString sql;
        QVariantList binds;
    };
    enum class Direction { Forward, Backward };

    Database &database();
    void requireClosed(const char *what) const;
    void chooseIndex(const QString &name);
    // What is known of the current row's place, null when nothing is.
    const KnownRow *knownRow();
    // The number of the current row when it is known without counting; -1 otherwise.
    int knownRowNumber();
    void keepRowNumber(int number);
    // The texts that insert, update and select whole rows.
    void buildRowStatements();
    void rebuildStatements();
    void endBrowseChange();
    void endReadAhead();
    // Turns the current row's field among the rows ahead into its value, a large blob left in
    // its row.
    void takeAhead(size_t field);
    const QVariant &storedValue(int index);
    QVariantList currentKey();
    QVariant keyStorage(int keyPosition, const QVariant &bufferValue) const;
    QVariantList coerceKey(const QVariantList &values) const;

    QString selectSql(const QString &where, bool descending, bool single) const;
    bool readRow(Statement &statement);
    // Reads up to `rows` rows of the order, those of each condition in turn, into the rows
    // ahead; false when there is none.
    bool readAhead(const std::vector<Condition> &conditions, int rows);
    // The rows that follow the current one; false, the cursor unmoved, when none does.
    bool readOn();
    void standAhead(qsizetype row);
    bool fetchFirst(const Condition &condition, bool descending);
    std::vector<Condition> beyond(const QVariantList &key, std::optional<qint64> rowid, Direction direction) const;
    bool seekFrom(const QVariantList &key, std::optional<qint64> rowid, Direction direction);
    int count(const Condition &condition);
    bool seekAfterCurrent(Direction direction);
    Condition withRange(const Condition &condition) const;
    static Condition both(const Condition &a, const Condition &b);
    Condition keyPrefix(const QVariantList &key, qsizetype count) const;
    QString keyColumn(qsizetype position) const;
    QString rowValueTest(qsizetype count, const char *op) const;
    TableDef accessibleDef();
    void landOnNeighbour();
    void emptyPosition();
    void startEdit(DatasetState state);

    KnownRow knownRow_;

    Session &session_;
    QString tableName_;
    QString databaseName_;
    Database *database_ = nullptr;
    TableDef def_;
    FieldDefs fieldDefs_;
    IndexDefs indexDefs_;
    QString indexName_;
    std::vector<int> key_; // field positions of the active index
    qint64 rowid_ = 0;
    bool modified_ = false;

    std::optional<std::pair<QVariantList, QVariantList>> range_; // coerced bounds
    Condition rangeCondition_;

    QStringList builtFor_; // the table's and its fields' names the texts were built for
    QString insertSql_;
    QString updateSql_;
    QString selectFrom_;
    std::optional<std::vector<int>> orderedBy_; // the key the order texts were built for
    QString orderAscending_;
    QString orderDescending_;
    // Per field, the selected column that tells a large blob left in its row; -1 for a field
    // that holds none.
    std::vector<int> largeColumn_;
    std::vector<FieldDef> aheadDefs_; // the rowid, the fields, then the large blobs' tests
    ResultRows ahead_;                // rows of the order read in one go, the current one among them
    // The current row's place among the rows ahead, -1 when it is not there. Standing there, its
    // fields are turned into values only when asked for.
    qsizetype aheadRow_ = -1;
    int aheadRows_ = 0; // how many the last reading ahead asked for
    std::vector<char> loaded_;
    int readerId_ = 0;
    std::vector<QVariant> saved_; // the row to return to when an insert is cancelled
    bool savedHasRow_ = false;
};

} // namespace db
