#pragma once
// A fetched page's source as the source view shows it: decoded text cut into its lines.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace collect {

// The charset a Content-Type value declares ("text/html; charset=Shift_JIS"), else empty.
QByteArray DeclaredCharset(QByteArrayView contentType);

// `bytes` decoded by the declared charset when it is one the program knows, else as UTF-8
// when they are valid UTF-8, else as Shift-JIS, the encoding of most pages without a
// declaration that are not UTF-8.
QString DecodePage(const QByteArray &bytes, QByteArrayView contentType);

// The lines of `text`: CR LF, a lone CR and a lone LF each end one. A final line break adds
// no empty line.
QStringList SourceLines(const QString &text);

} // namespace collect
