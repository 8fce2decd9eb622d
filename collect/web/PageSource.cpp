/*
 * Turns a fetched page's bytes into the lines the source view shows. DeclaredCharset finds the
 * charset parameter of the Content-Type value, and DecodePage decodes the bytes by it, or else by
 * UTF-8 and then Shift-JIS. SourceLines cuts the decoded text at each line break.
 */
#include "collect/web/PageSource.h"

#include <QStringDecoder>

namespace collect {

QByteArray DeclaredCharset(QByteArrayView contentType)
{
    for (QByteArrayView parameter : QByteArray(contentType.toByteArray()).split(';')) {
        parameter = parameter.trimmed();
        // Needing more than 8 characters makes a bare "charset=" fall through to the next
        // parameter; the prefix matches in any case, so "Charset=" counts too.
        if (parameter.size() > 8 && parameter.first(8).compare("charset=", Qt::CaseInsensitive) == 0) {
            QByteArray name = parameter.sliced(8).trimmed().toByteArray();
            // A quoted name loses its quotes: "\"utf-8\"" yields utf-8. A lone quote, of size 1,
            // stays as it is.
            if (name.size() >= 2 && name.startsWith('"') && name.endsWith('"'))
                name = name.sliced(1, name.size() - 2);
            return name;
        }
    }
    return {};
}

QString DecodePage(const QByteArray &bytes, QByteArrayView contentType)
{
    const QByteArray charset = DeclaredCharset(contentType);
    if (!charset.isEmpty()) {
        QStringDecoder declared(charset.constData());
        if (declared.isValid())
            return declared.decode(bytes);
    }
    // A fresh decoder for this body alone, so hasError reports invalid bytes in this page only.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder shiftJis("Shift_JIS");
    return shiftJis.decode(bytes);
}

QStringList SourceLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar c = text.at(at);
        if (c != u'\r' && c != u'\n')
            continue;
        // Each break ends the text since start, so two breaks in a row give an empty line:
        // "a\n\nb" yields "a", "", "b".
        lines << text.sliced(start, at - start);
        // A CR directly followed by LF ends one line, not two.
        if (c == u'\r' && at + 1 < text.size() && text.at(at + 1) == u'\n')
            ++at;
        start = at + 1;
    }
    if (start < text.size())
        lines << text.sliced(start);
    return lines;
}

} // namespace collect
