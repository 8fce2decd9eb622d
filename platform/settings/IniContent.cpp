/*
 * Holds settings as an ordered list of sections, each an ordered list of name and value entries,
 * and converts them to and from INI text. Lookups and set match names without case and keep the
 * spelling and position first stored, so toBytes writes sections and entries in the order they
 * first appeared. parse passes every entry through set, so a name repeated in a file keeps only
 * its last value.
 */
#include "platform/settings/IniContent.h"

#include <algorithm>

namespace settings {
namespace {

// On disk: UTF-8 lines "[section]" and "name=value". A backslash, CR and LF are
// written "\\", "\r", "\n"; in names "=" and a leading "[" are written "\=" and "\[".
// Nothing else is escaped or trimmed, so blanks, ";", "#" and "[" in values survive.
QString escaped(QStringView text, bool isName)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Line breaks become two-character escapes so every value stays on one line: "a", LF, "b"
        // is written as a\nb.
        if (c == u'\n') {
            out += u"\\n";
        } else if (c == u'\r') {
            out += u"\\r";
        } else {
            // In names "=" is escaped so that nameEnd splits at the first unescaped one ("a=b" is
            // written "a\=b"), and a leading "[" so the line is not taken for a section; values
            // need neither, as the split comes before them.
            if (c == u'\\' || (isName && (c == u'=' || (i == 0 && c == u'['))))
                out += u'\\';
            out += c;
        }
    }
    return out;
}

QString unescaped(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar c = text[i];
        // Any other escaped character stands for itself, so "\\" gives one backslash and "\="
        // gives "="; a backslash at the very end is kept.
        if (c == u'\\' && i + 1 < text.size()) {
            c = text[++i];
            if (c == u'n')
                c = u'\n';
            else if (c == u'r')
                c = u'\r';
        }
        out += c;
    }
    return out;
}

// Position of the "=" that ends the name, or -1 on a line without one.
qsizetype nameEnd(QStringView line)
{
    for (qsizetype i = 0; i < line.size(); ++i) {
        // The character after a backslash is skipped, so "\=" never ends the name.
        if (line[i] == u'\\')
            ++i;
        else if (line[i] == u'=')
            return i;
    }
    return -1;
}

// A pointer to the first item whose name matches without case, or nullptr; it stays valid only
// until the list changes.
template <typename List>
auto *named(List &list, QStringView name)
{
    const auto it = std::find_if(list.begin(), list.end(), [name](const auto &item) {
        return item.name.compare(name, Qt::CaseInsensitive) == 0;
    });
    return it == list.end() ? nullptr : &*it;
}

} // namespace

IniContent IniContent::parse(QByteArrayView bytes)
{
    IniContent content;
    const QString text = QString::fromUtf8(bytes);
    std::optional<QString> section;
    // Lines split at LF; the CR of CRLF text is then dropped.
    for (QStringView line : QStringView(text).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        // A section line needs both brackets, so "[]" names an empty section while "[a" is tried
        // as an entry.
        if (line.size() >= 2 && line.startsWith(u'[') && line.endsWith(u']')) {
            section = unescaped(line.sliced(1, line.size() - 2));
            continue;
        }
        const qsizetype end = nameEnd(line);
        // Entries before the first section and lines without an unescaped "=" are dropped; "=x" is
        // kept under an empty name.
        if (section && end >= 0)
            content.set(*section, unescaped(line.first(end)), unescaped(line.sliced(end + 1)));
    }
    return content;
}

QByteArray IniContent::toBytes() const
{
    QString out;
    for (const Section &section : sections_) {
        // A blank line separates sections; none comes before the first.
        if (!out.isEmpty())
            out += u'\n';
        out += u'[';
        out += escaped(section.name, false);
        out += u"]\n";
        for (const Entry &entry : section.entries) {
            out += escaped(entry.name, true);
            out += u'=';
            out += escaped(entry.value, false);
            out += u'\n';
        }
    }
    return out.toUtf8();
}

std::optional<QString> IniContent::find(QStringView section, QStringView name) const
{
    const Section *found = named(sections_, section);
    const Entry *entry = found ? named(found->entries, name) : nullptr;
    if (!entry)
        return std::nullopt;
    return entry->value;
}

void IniContent::set(const QString &section, const QString &name, const QString &value)
{
    Section *found = named(sections_, section);
    // An unknown section is appended, so it is written last.
    if (!found)
        found = &sections_.emplace_back(Section{section, {}});
    if (Entry *entry = named(found->entries, name))
        entry->value = value;
    else
        found->entries.push_back(Entry{name, value});
}

} // namespace settings
