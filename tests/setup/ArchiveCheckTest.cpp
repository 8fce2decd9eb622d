#include "setup/ArchiveCheck.h"
#include "setup/Crc16.h"
#include "tests/support/TempHome.h"
#include "tests/support/LhaWriter.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using setup::ArchiveCheck;
using setup::LhaEntry;

namespace {

LhaEntry file(const QString &path, const QByteArray &data = {})
{
    return {path, path.mid(path.lastIndexOf(u'/') + 1), LhaEntry::Kind::File, data.size(), setup::Crc16::of(data)};
}

LhaEntry ofKind(const QString &path, LhaEntry::Kind kind)
{
    LhaEntry entry = file(path);
    entry.kind = kind;
    return entry;
}

const QStringList OwnNames = {"brannock", "Setup.DB"};

TEST(ArchiveCheck, RefusesEntriesThatCouldWriteOutsideOrOverSomethingElse)
{
    support::ScratchDir setupDir;
    QDir(setupDir.path()).mkdir("Folder");
    QFile::link("/tmp", setupDir.file("outlink"));
    const struct {
        const char *what;
        QList<LhaEntry> entries;
        QString refused;
    } cases[] = {
        {"a parent part", {file("ok.dll"), file("../x")}, "../x"},
        {"a parent part deeper", {file("a/b/../../../x")}, "a/b/../../../x"},
        {"an absolute name", {file("/x")}, "/x"},
        {"an absolute folder", {ofKind("/etc", LhaEntry::Kind::Folder)}, "/etc"},
        {"a link, then a file of its name", {ofKind("x|/tmp/y", LhaEntry::Kind::Link), file("x")}, "x|/tmp/y"},
        {"a device", {ofKind("zero", LhaEntry::Kind::Device)}, "zero"},
        {"names equal without case", {file("Nmocod.DLL"), file("nmocod.dll")}, "nmocod.dll"},
        {"one name in two folders", {file("a/x.dll"), file("b/X.dll")}, "b/X.dll"},
        {"the program's name", {file("BRANNOCK")}, "BRANNOCK"},
        {"the archive's name", {file("sub/setup.db")}, "sub/setup.db"},
        {"a folder of the setup folder", {file("folder")}, "folder"},
        {"a link of the setup folder", {file("OutLink")}, "OutLink"},
        {"an empty name", {file("sub/")}, "sub/"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ArchiveCheck::refusedEntry(c.entries, setupDir.path(), OwnNames), c.refused);
    }
    EXPECT_EQ(ArchiveCheck::refusedEntry({file("a.dll"), ofKind("sub", LhaEntry::Kind::Folder), file("sub/b.ocx")},
                                         setupDir.path(), OwnNames),
              std::nullopt);
}

TEST(ArchiveCheck, AcceptsUnpackedFilesOnlyWithTheirHeadersSizeAndCrc)
{
    support::ScratchDir setupDir;
    const QByteArray data = "the runtime bytes";
    support::writeFile(setupDir.file("good.dll"), data);
    support::writeFile(setupDir.file("UPPER.OCX"), data);
    support::writeFile(setupDir.file("short.dll"), data.left(5));
    support::writeFile(setupDir.file("changed.dll"), QByteArray(data).replace('t', 'T'));
    QFile::link(setupDir.file("good.dll"), setupDir.file("linked.dll"));
    QDir(setupDir.path()).mkdir("folder.dll");
    EXPECT_EQ(ArchiveCheck::badlyUnpacked({file("sub/good.dll", data), file("upper.ocx", data)}, setupDir.path()),
              std::nullopt);
    for (const char *name : {"missing.dll", "short.dll", "changed.dll", "linked.dll", "folder.dll"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ArchiveCheck::badlyUnpacked({file("good.dll", data), file(name, data)}, setupDir.path()),
                  QString::fromLatin1(name));
    }
}

} // namespace
