/*
 * Tests setup::ArchiveCheck against LHA entries and a scratch setup folder. refusedEntry refuses
 * entries that would land outside the folder, links, devices, names equal when case is ignored,
 * the program's or archive's names, and names of folders or links already there. badlyUnpacked
 * reports an entry whose unpacked file is missing, a link, not a regular file, or of the wrong
 * size or CRC. Each case expects one Failure or none.
 */
#include "setup/ArchiveCheck.h"
#include "setup/Crc16.h"
#include "tests/setup/SetupPrinters.h"
#include "tests/support/LhaWriter.h"
#include "tests/support/TempHome.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <unistd.h>

using setup::ArchiveCheck;
using setup::Failure;
using setup::LhaEntry;
using setup::Reason;

namespace {

// The stored name is the part after the last slash, or the whole path when there is none, since
// lastIndexOf gives -1 and mid then starts at 0. Size and CRC-16 come from the data.
LhaEntry file(const QByteArray &path, const QByteArray &data = {})
{
    return {path, path.mid(path.lastIndexOf('/') + 1), LhaEntry::Kind::File, data.size(), setup::Crc16::of(data)};
}

// The same entry with another kind, for folders, links and devices.
LhaEntry ofKind(const QByteArray &path, LhaEntry::Kind kind)
{
    LhaEntry entry = file(path);
    entry.kind = kind;
    return entry;
}

// Names taken as in use; the cases match them in any case and in any folder.
const QStringList OwnNames = {"brannock", "Setup.DB"};

// "ア.txt" and "Б.txt" in Shift-JIS: read as UTF-8 both come out as one garbled name, and
// folding their letters would turn the first into "ヂ.txt".
const QByteArray KatakanaA = "\x83\x41.txt";
const QByteArray CyrillicBe = "\x84\x41.txt";
const QByteArray KatakanaDi = "\x83\x61.txt";

TEST(ArchiveCheck, RefusesEntriesThatCouldWriteOutsideOrOverSomethingElse)
{
    support::ScratchDir setupDir;
    // A real folder and a link in the setup folder, so entries with their names, in any case, are
    // refused.
    QDir(setupDir.path()).mkdir("Folder");
    QFile::link("/tmp", setupDir.file("outlink"));
    ::symlink("/tmp", (QFile::encodeName(setupDir.path()) + "/\x83\x65").constData());
    const struct {
        const char *what;
        QList<LhaEntry> entries;
        std::optional<Failure> refused;
    } cases[] = {
        {"a parent part", {file("ok.dll"), file("../x")}, Failure{"../x", Reason::OutsideFolder}},
        {"a parent part deeper", {file("a/b/../../../x")}, Failure{"a/b/../../../x", Reason::OutsideFolder}},
        {"an absolute name", {file("/x")}, Failure{"/x", Reason::OutsideFolder}},
        {"an absolute folder", {ofKind("/etc", LhaEntry::Kind::Folder)}, Failure{"/etc", Reason::OutsideFolder}},
        {"a link, then a file of its name", {ofKind("x|/tmp/y", LhaEntry::Kind::Link), file("x")},
         Failure{"x|/tmp/y", Reason::Link}},
        {"a device", {ofKind("zero", LhaEntry::Kind::Device)}, Failure{"zero", Reason::Device}},
        {"names equal without case", {file("Nmocod.DLL"), file("nmocod.dll")}, Failure{"nmocod.dll", Reason::SameName}},
        {"one name in two folders", {file("a/x.dll"), file("b/X.dll")}, Failure{"b/X.dll", Reason::SameName}},
        {"the program's name", {file("BRANNOCK")}, Failure{"BRANNOCK", Reason::NameInUse}},
        {"the archive's name", {file("sub/setup.db")}, Failure{"sub/setup.db", Reason::NameInUse}},
        {"a folder of the setup folder", {file("folder")}, Failure{"folder", Reason::FolderOrLinkName}},
        {"a link of the setup folder", {file("OutLink")}, Failure{"OutLink", Reason::FolderOrLinkName}},
        {"an empty name", {file("sub/")}, Failure{"sub/", Reason::NoName}},
        {"a name that is not UTF-8, twice", {file(KatakanaA), file("sub/" + KatakanaA)},
         Failure{setup::shownName("sub/" + KatakanaA), Reason::SameName}},
        {"a link not named in UTF-8, its letters folded", {file("\x83\x45")},
         Failure{setup::shownName("\x83\x45"), Reason::FolderOrLinkName}},
        {"names that are not UTF-8 and read alike", {file(KatakanaA), file(CyrillicBe)}, std::nullopt},
        {"names that are not UTF-8 and fold alike", {file(KatakanaA), file(KatakanaDi)}, std::nullopt},
        {"files and folders inside", {file("a.dll"), ofKind("sub", LhaEntry::Kind::Folder), file("sub/b.ocx")},
         std::nullopt},
    };
    // Names that are not UTF-8 are reported through shownName. Two such names that read or fold
    // alike but differ in their bytes are both accepted.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ArchiveCheck::refusedEntry(c.entries, setupDir.path(), OwnNames), c.refused);
    }
}

TEST(ArchiveCheck, AcceptsUnpackedFilesOnlyWithTheirHeadersSizeAndCrc)
{
    support::ScratchDir setupDir;
    const QByteArray data = "the runtime bytes";
    // Each damaged file, the link and the folder under a file's name give one Reason each.
    support::writeFile(setupDir.file("good.dll"), data);
    support::writeFile(setupDir.file("UPPER.OCX"), data);
    support::writeFile(setupDir.file("short.dll"), data.left(5));
    support::writeFile(setupDir.file("changed.dll"), QByteArray(data).replace('t', 'T'));
    QFile::link(setupDir.file("good.dll"), setupDir.file("linked.dll"));
    QDir(setupDir.path()).mkdir("folder.dll");
    // The archiver lowers the letters of an upper-case name from some systems, whatever
    // the bytes around them: "テス.TXT" comes out as "\x83\x65\x83\x58.txt".
    const QByteArray folder = QFile::encodeName(setupDir.path()) + '/';
    support::writeNativeFile(folder + KatakanaA, data);
    support::writeNativeFile(folder + "\x83\x65\x83\x58.txt", data);
    // An entry is looked up by its stored name, without its folder and in any case: sub/good.dll
    // finds good.dll, upper.ocx finds UPPER.OCX.
    EXPECT_EQ(ArchiveCheck::badlyUnpacked({file("sub/good.dll", data), file("upper.ocx", data)}, setupDir.path()),
              std::nullopt);
    const struct {
        QByteArray name;
        std::optional<Reason> reason;
    } cases[] = {
        {"missing.dll", Reason::NotUnpacked}, {"short.dll", Reason::WrongSize},   {"changed.dll", Reason::WrongCrc},
        {"linked.dll", Reason::Link},         {"folder.dll", Reason::NotRegularFile},
        {KatakanaA, std::nullopt},            {"\x83\x65\x83\x58.TXT", std::nullopt},
        {CyrillicBe, Reason::NotUnpacked},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // Each case sits beside a good entry, so a failure can only come from the case's own
        // entry.
        const std::optional<Failure> expected =
            c.reason ? std::optional(Failure{setup::shownName(c.name), *c.reason}) : std::nullopt;
        EXPECT_EQ(ArchiveCheck::badlyUnpacked({file("good.dll", data), file(c.name, data)}, setupDir.path()),
                  expected);
    }
}

} // namespace
