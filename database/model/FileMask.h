#pragma once
// A file list's mask: patterns such as "*.jpg;*.bmp" separated by ";", with "*" for any run of
// characters and "?" for one. Letters compare without case, A-Z folded to a-z only, so
// "PHOTO.JPG" shows under "*.jpg". "*.*" and "*" take every name, with or without a dot, and
// an empty mask takes every name too.

#include <QString>
#include <QStringList>
#include <QStringView>

namespace database {

class FileMask final {
public:
    explicit FileMask(const QString &text = {});

    bool matches(QStringView name) const;
    const QString &text() const { return text_; }

private:
    QString text_;
    QStringList patterns_; // empty: every name
};

// Whether the text holds "*" or "?", so it is a mask rather than a name.
bool HasWildcard(QStringView text);

} // namespace database
