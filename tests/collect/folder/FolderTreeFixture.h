#pragma once
// A fresh data file and a folder tree that each test makes below `tree`, with what the folder
// tests read back of the file list. No window, no frame.

#include "tests/support/ListsFixture.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>

namespace collect::test {

// A file named by raw bytes (any encoding); its folders must exist.
void WriteBytes(const QByteArray &path, const QByteArray &content);
// A picture of `size` in `format` ("JPG", "BMP", "PNG": a smooth gradient; "GIF": quadrants).
QByteArray PictureBytes(QSize size, const char *format = "JPG");

class FolderTreeTest : public ListsTest {
protected:
    void TearDown() override;

    // A file below the tree (folders made as needed); returns its full path.
    QString makeFile(const QString &relative, const QByteArray &content = "x");
    QString makePicture(const QString &relative, QSize size, const char *format = "JPG");
    void makeFolder(const QString &relative);
    QString inTree(const QString &relative) const { return tree.path() + '/' + relative; }

    // Listed paths, relative to the tree where they lie in it, in the list's key order or in
    // the order they were appended.
    QStringList listed();
    QStringList listedInScanOrder();

    // A row for `path` as the scan writes it, without the file having to exist.
    void listRow(const QString &path, const QString &mark = {});

    support::ScratchDir tree;

private:
    QString relativeToTree(const QString &path) const;
};

} // namespace collect::test
