#pragma once
// Declared structure of a table as the engine keeps it: field definitions
// (type, size, required) and indexes (primary key, unique and secondary).

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <vector>

namespace db {

enum class FieldType {
    String,   // alpha, Size bytes of the Japanese code page
    SmallInt, // 16-bit integer
    Integer,  // 32-bit integer
    LargeInt, // 64-bit integer (file sizes)
    AutoInc,  // 32-bit integer given by the engine on insert
    Float,    // number
    Boolean,
    Date,
    Time,
    DateTime,
    Memo,
    Blob,     // binary large object
    Graphic,  // bitmap large object
};

QString fieldTypeName(FieldType type);
FieldType fieldTypeFromName(const QString &name); // throws DatabaseError on an unknown name
bool isTextType(FieldType type);
bool isIntegerType(FieldType type);
bool isBlobType(FieldType type);

// The longest alpha field a table can hold (the engine's own limit, checked
// when a table is created); a field that counts bytes may hold twice as much.
constexpr int kMaxAlphaSize = 4096;
constexpr int kMaxByteTextSize = 8192;

// How an alpha field's width is counted: by the Japanese code page (a value
// beyond it is cut), or in bytes of text that holds one byte per character (a
// value beyond it is refused, never cut).
enum class TextWidth { CodePage, Bytes };

struct FieldDef {
    QString name;
    FieldType type = FieldType::String;
    int size = 0;
    bool required = false;
    TextWidth width = TextWidth::CodePage;
};

struct IndexDef {
    QString name;        // the primary key may have one too; the empty name always finds it
    QStringList fields;
    bool primary = false;
    bool unique = false; // implied by primary
};

// The field definition list of a table to be created. Add refuses what the
// class library refused: an empty or repeated name (case aside), a text size
// outside 1..8192, a size other than 0 for the integer and date types.
class FieldDefs {
public:
    void Add(const QString &name, FieldType type, int size = 0, bool required = false,
             TextWidth width = TextWidth::CodePage);
    void Clear() { defs_.clear(); }
    int Count() const { return int(defs_.size()); }
    const FieldDef &operator[](int i) const { return defs_[size_t(i)]; }
    int IndexOf(const QString &name) const; // -1 when absent
    auto begin() const { return defs_.begin(); }
    auto end() const { return defs_.end(); }

private:
    std::vector<FieldDef> defs_;
};

class IndexDefs {
public:
    void Add(const QString &name, const QStringList &fields, bool primary = false, bool unique = false);
    void Clear() { defs_.clear(); }
    int Count() const { return int(defs_.size()); }
    const IndexDef &operator[](int i) const { return defs_[size_t(i)]; }
    const IndexDef *Find(const QString &name) const; // the empty name finds the primary key
    auto begin() const { return defs_.begin(); }
    auto end() const { return defs_.end(); }

private:
    std::vector<IndexDef> defs_;
};

struct TableDef {
    QString name; // as the table was created, without a ".db" extension
    FieldDefs fields;
    IndexDefs indexes;

    QJsonObject toJson() const;
    static TableDef fromJson(const QJsonObject &object); // throws DatabaseError
};

// "_Link.db", "_link.DB" and "_Link" name one table.
QString canonicalTableName(const QString &name);
// The key the names of one table share: the canonical name with ASCII letters in lower case.
QString foldedTableName(const QString &name);

} // namespace db
