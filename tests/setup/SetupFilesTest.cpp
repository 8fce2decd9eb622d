/*
 * Tests three setup helpers. CleanupScript::contents writes a shell script of rm lines for shipped
 * files in a setup folder. The test matches the script byte for byte, then runs it with /bin/sh to
 * confirm that only those files go. RegisteredList::add appends paths to a list file once each and
 * refuses a linked or unreachable list. InstallFolders::prefixFrom chooses the prefix from the
 * environment, and the folder getters derive paths under it.
 */
#include "setup/CleanupScript.h"
#include "setup/InstallFolders.h"
#include "setup/RegisteredList.h"
#include "tests/setup/SetupPrinters.h"
#include "tests/support/LhaWriter.h"
#include "tests/support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

TEST(CleanupScript, NamesEachShippedFileByItsQuotedPathWithoutWildcards)
{
    support::ScratchDir root;
    // The quote, the blanks and the '*' make sure the script neither splits nor globs the folder
    // name.
    const QString setupDir = root.file("it's a setup * folder");
    QDir().mkpath(setupDir);
    // Files outside the expected rm lines, such as keep.txt, nm.txt and dravik.exe, must survive
    // the script.
    for (const char *name : {"NMOCOD.DLL", "olepro32.dll", "x.OCX", "temp.bat", "Setup.DB", "LHA.EXE", "keep.txt",
                             "nm.txt", "dravik.exe"})
        support::writeFile(setupDir + "/" + name, "x");
    // Not UTF-8, so none of the shipped files whatever pattern it would match.
    const QByteArray notUtf8 = QFile::encodeName(setupDir) + "/nm\x83\x41.dll";
    support::writeNativeFile(notUtf8, "x");
    // A folder named setup.d must survive too.
    QDir(setupDir).mkdir("setup.d");
    // A link whose name ends in .ocx must not be named by the script.
    QFile::link(setupDir + "/keep.txt", setupDir + "/linked.ocx");

    const QByteArray script = setup::CleanupScript::contents(setupDir);
    // Shell single-quote escaping: each ' becomes '\'' which closes the quote, adds an escaped
    // quote, and reopens the quote.
    const QByteArray quoted = QFile::encodeName(setupDir).replace('\'', "'\\''");
    QByteArray expected = "#!/bin/sh\n";
    // The script is compared exactly, so both the order of the lines and the names' case as
    // written on disk matter.
    for (const char *name : {"LHA.EXE", "NMOCOD.DLL", "olepro32.dll", "x.OCX", "temp.bat", "Setup.DB"})
        expected += "rm -f -- '" + quoted + "/" + name + "'\n";
    EXPECT_EQ(script, expected);

    // Run, it removes exactly those files, whatever the folder's name holds.
    support::writeFile(root.file("tmp.sh"), script);
    ASSERT_EQ(QProcess::execute("/bin/sh", {root.file("tmp.sh")}), 0);
    // The listing is sorted by name so the comparison does not depend on directory order.
    QStringList left = QDir(setupDir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    EXPECT_EQ(left, QStringList({"dravik.exe", "keep.txt", "linked.ocx", "nm.txt", "setup.d"}));
    // The check uses std::filesystem on the raw bytes because the name is not valid UTF-8.
    EXPECT_TRUE(std::filesystem::exists(notUtf8.toStdString()));
}

TEST(RegisteredList, AddsEachPathOnceAndKeepsWhatIsListed)
{
    support::ScratchDir dir;
    const QString list = dir.file("registered.list");
    support::writeFile(list, "/elsewhere/other.ocx");
    const setup::RegisteredList registered(list);
    // std::nullopt means the add succeeded.
    ASSERT_EQ(registered.add({"/p/a.dll", "/p/b dir/c.ocx"}), std::nullopt);
    // Paths already listed, whether from the earlier call or from this one, are dropped, so only
    // /p/d.ocx is new.
    ASSERT_EQ(registered.add({"/p/b dir/c.ocx", "/p/a.dll", "/p/d.ocx"}), std::nullopt);
    // The first line, written without a newline, gets one before the new paths follow, and each
    // added path ends in a newline.
    EXPECT_EQ(support::readFile(list), "/elsewhere/other.ocx\n/p/a.dll\n/p/b dir/c.ocx\n/p/d.ocx\n");

    QFile::link(list, dir.file("linked.list"));
    // A list reached through a symbolic link is refused with Link. A list whose folder does not
    // exist is refused with Missing.
    EXPECT_EQ(setup::RegisteredList(dir.file("linked.list")).add({"/p/e.ocx"}), setup::Reason::Link);
    EXPECT_EQ(setup::RegisteredList(dir.file("missing/registered.list")).add({"/p/e.ocx"}), setup::Reason::Missing);
    // Neither refused call changed the real list.
    EXPECT_EQ(support::readFile(list), "/elsewhere/other.ocx\n/p/a.dll\n/p/b dir/c.ocx\n/p/d.ocx\n");
}

} // namespace

namespace {

TEST(InstallFolders, TakeAnAbsolutePrefixElseTheHomesLocalFolder)
{
    const struct {
        const char *prefix;  // nullptr: not set
        QString expected;
    } cases[] = {
        {"/opt/lumadex", "/opt/lumadex"},
        {"relative/prefix", "/home/u/.local"},
        {"", "/home/u/.local"},
        {nullptr, "/home/u/.local"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.prefix ? c.prefix : "(unset)");
        QProcessEnvironment environment;
        environment.insert("HOME", "/home/u");
        if (c.prefix)
            environment.insert("BRANNOCK_PREFIX", c.prefix);
        EXPECT_EQ(setup::InstallFolders::prefixFrom(environment), c.expected);
    }
    // With "/" as the prefix, every folder lies under /lib/lumadex.
    const setup::InstallFolders root("/");
    EXPECT_EQ(root.systemDir(), "/lib/lumadex/system");
    EXPECT_EQ(root.windowsDir(), "/lib/lumadex/windows");
    EXPECT_EQ(root.registeredList(), "/lib/lumadex/registered.list");
}

} // namespace
