/*
 * Maps field types to the engine's type names and back, checks field and index definitions as they
 * are added, and carries a whole table definition to and from JSON. fromJson rebuilds the lists
 * through FieldDefs::Add and IndexDefs::Add, so a stored definition passes the same checks as one
 * built in code and throws DatabaseError at its first bad entry. Table names are normalised by
 * canonicalTableName, and foldedTableName builds on it to compare names.
 */
#include "platform/db/TableDef.h"

#include "platform/db/DatabaseError.h"

#include <QJsonArray>
#include <array>
#include <utility>

namespace db {
namespace {

// Both lookups walk this one list: fieldTypeName takes the name listed for a type, and
// fieldTypeFromName takes the first type whose name matches without regard to case.
constexpr std::array<std::pair<FieldType, const char *>, 13> kTypeNames{{
    {FieldType::String, "alpha"},     {FieldType::SmallInt, "smallint"},
    {FieldType::Integer, "integer"},  {FieldType::LargeInt, "largeint"},
    {FieldType::AutoInc, "autoinc"},
    {FieldType::Float, "number"},     {FieldType::Boolean, "boolean"},
    {FieldType::Date, "date"},        {FieldType::Time, "time"},
    {FieldType::DateTime, "datetime"}, {FieldType::Memo, "memo"},
    {FieldType::Blob, "blob"},        {FieldType::Graphic, "graphic"},
}};

// These are the types whose width the engine fixes, so Add refuses any size but 0 for them. Float,
// Memo, Blob and Graphic are not listed, so Add takes any size for those.
bool takesNoSize(FieldType type)
{
    switch (type) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::AutoInc:
    case FieldType::Boolean:
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime:
        return true;
    default:
        return false;
    }
}

} // namespace

QString fieldTypeName(FieldType type)
{
    for (const auto &[t, name] : kTypeNames)
        if (t == type)
            return QString::fromLatin1(name);
    return {};
}

FieldType fieldTypeFromName(const QString &name)
{
    for (const auto &[t, text] : kTypeNames)
        if (name.compare(QLatin1String(text), Qt::CaseInsensitive) == 0)
            return t;
    throw DatabaseError(QStringLiteral("Unknown field type '%1'").arg(name));
}

bool isTextType(FieldType type) { return type == FieldType::String || type == FieldType::Memo; }

bool isIntegerType(FieldType type)
{
    return type == FieldType::SmallInt || type == FieldType::Integer || type == FieldType::LargeInt
           || type == FieldType::AutoInc;
}

bool isBlobType(FieldType type) { return type == FieldType::Blob || type == FieldType::Graphic; }

void FieldDefs::Add(const QString &name, FieldType type, int size, bool required, TextWidth width)
{
    if (name.isEmpty())
        throw DatabaseError(QStringLiteral("Field name missing"));
    if (IndexOf(name) >= 0)
        throw DatabaseError(QStringLiteral("Duplicate field name '%1'").arg(name));
    // String is the only type with a checked range here, 1..8192, whatever its width; a size of 0
    // or 8193 throws.
    if (type == FieldType::String && (size < 1 || size > 8192))
        throw DatabaseError(QStringLiteral("Invalid field size %1 for '%2'").arg(size).arg(name));
    if (takesNoSize(type) && size != 0)
        throw DatabaseError(QStringLiteral("Invalid field size %1 for '%2'").arg(size).arg(name));
    defs_.push_back(FieldDef{name, type, size, required, width});
}

int FieldDefs::IndexOf(const QString &name) const
{
    for (size_t i = 0; i < defs_.size(); ++i)
        if (defs_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

void IndexDefs::Add(const QString &name, const QStringList &fields, bool primary, bool unique)
{
    if (fields.isEmpty())
        throw DatabaseError(QStringLiteral("Index '%1' has no fields").arg(name));
    // Only one primary key is allowed, and a second one throws whatever its name. Names are
    // compared without regard to case, and unnamed secondary indexes are never duplicates, because
    // Find with an empty name looks for the primary key.
    if ((primary && Find(QString())) || (!name.isEmpty() && Find(name)))
        throw DatabaseError(QStringLiteral("Duplicate index name '%1'").arg(name));
    defs_.push_back(IndexDef{name, fields, primary, unique || primary});
}

const IndexDef *IndexDefs::Find(const QString &name) const
{
    for (const IndexDef &def : defs_) {
        // An empty name matches the first primary key, never an index whose own name is empty.
        if (name.isEmpty() ? def.primary : def.name.compare(name, Qt::CaseInsensitive) == 0)
            return &def;
    }
    return nullptr;
}

QJsonObject TableDef::toJson() const
{
    QJsonArray fieldArray;
    for (const FieldDef &f : fields) {
        QJsonObject o{{"name", f.name}, {"type", fieldTypeName(f.type)}};
        // Size 0 is left out, and fromJson reads the missing key back as 0.
        if (f.size)
            o["size"] = f.size;
        if (f.required)
            o["required"] = true;
        if (f.width == TextWidth::Bytes)
            o["bytes"] = true;
        fieldArray.append(o);
    }
    QJsonArray indexArray;
    for (const IndexDef &i : indexes) {
        QJsonObject o{{"name", i.name}, {"fields", QJsonArray::fromStringList(i.fields)}};
        // A primary key writes no unique flag; IndexDefs::Add sets it again when the definition is
        // read back.
        if (i.primary)
            o["primary"] = true;
        else if (i.unique)
            o["unique"] = true;
        indexArray.append(o);
    }
    return QJsonObject{{"name", name}, {"fields", fieldArray}, {"indexes", indexArray}};
}

TableDef TableDef::fromJson(const QJsonObject &object)
{
    TableDef def;
    // The name is stored without surrounding spaces or a ".db" ending, so " Photo.DB" gives
    // "Photo".
    def.name = canonicalTableName(object["name"].toString());
    if (def.name.isEmpty())
        throw DatabaseError(QStringLiteral("Table definition without a name"));
    for (const QJsonValue &v : object["fields"].toArray()) {
        const QJsonObject f = v.toObject();
        // Missing keys read as empty text, 0 or false. A field without a type throws in
        // fieldTypeFromName, while one without a size passes for the types that take none.
        def.fields.Add(f["name"].toString(), fieldTypeFromName(f["type"].toString()), f["size"].toInt(),
                       f["required"].toBool(), f["bytes"].toBool() ? TextWidth::Bytes : TextWidth::CodePage);
    }
    for (const QJsonValue &v : object["indexes"].toArray()) {
        const QJsonObject i = v.toObject();
        QStringList names;
        for (const QJsonValue &n : i["fields"].toArray())
            names << n.toString();
        def.indexes.Add(i["name"].toString(), names, i["primary"].toBool(), i["unique"].toBool());
    }
    return def;
}

QString canonicalTableName(const QString &name)
{
    QString result = name.trimmed();
    // Only one extension is removed: "a.db.db" gives "a.db". The check runs after trimming, so
    // "a.db " gives "a".
    if (result.endsWith(QLatin1String(".db"), Qt::CaseInsensitive))
        result.chop(3);
    return result;
}

QString foldedTableName(const QString &name)
{
    // The engine matches identifiers without case for ASCII letters only.
    QString key = canonicalTableName(name);
    // For example, "_Link.DB" canonicalises to "_Link" and then folds to "_link"; letters outside
    // A..Z, accented ones included, keep their case.
    for (QChar &c : key)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() - u'A' + u'a');
    return key;
}

} // namespace db
