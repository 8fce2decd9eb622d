/*
 * Checks IniFile, which stores string, integer and bool values by section and name in a text file:
 * exact round trips of awkward text, case-insensitive lookups that keep the first spelling, strict
 * integer parsing with defaults, and several objects sharing one path. It also covers damaged or
 * binary files, writes that fail on bad paths, read-only folders or a full or read-only file
 * system, the file's permission bits, and the default path under the user's config folder. Most
 * tests run in a fresh ScratchDir through the IniFileTest fixture. The helpers read and write raw
 * bytes and report a file's mode so the disk contents can be checked directly.
 */
#include "platform/settings/IniFile.h"
#include "tests/support/ScratchMount.h"
#include "tests/support/TempHome.h"
#include "tests/support/WarningLog.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using settings::IniFile;

namespace {

// Returns an empty array when the file cannot be opened, so a missing file and an empty one read
// alike.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT_TRUE inside a void helper only returns from the helper; the calling test keeps running.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

mode_t modeOf(const QString &path)
{
    struct stat info {};
    // Masks the mode to the nine permission bits, e.g. 0100600 becomes 0600. A failed stat gives
    // 0, which no test expects.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 0777 : 0;
}

class ScopedEnv final {
public:
    // Keeps the value read at construction and writes it back in the destructor.
    ScopedEnv(const char *name, const QByteArray &value) : name_(name), old_(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~ScopedEnv() { qputenv(name_, old_); }

private:
    const char *name_;
    QByteArray old_;
};

class IniFileTest : public testing::Test {
protected:
    support::ScratchDir dir;
    // dir is declared first, so it is built before path calls dir.file on it.
    QString path = dir.file("Varnok/Tessaro.ini");
};

TEST_F(IniFileTest, AwkwardValuesAndNamesRoundTripThroughTheFile)
{
    struct Case {
        QString section, name, value;
    } cases[] = {
        {"Setting", "Width", "800 "},
        {"Setting", "Lead", "  two leading"},
        {"Setting", "Equals", "a=b=c"},
        {"Setting", "Semicolon", ";not a comment"},
        {"Setting", "Hash", "# not a comment"},
        {"Setting", "Bracket", "[Window]"},
        {"Setting", "Drive", "C:\\"},
        {"Setting", "Path", "C:\\Photo\\new\\raw"},
        {"Setting", "EscapeLookalike", "\\n\\r\\\\="},
        {"Setting", "Lines", "one\r\ntwo\nthree\r"},
        {"Setting", "Japanese", "ユーザー設定 ﾃﾞｨﾚｸﾄﾘ"},
        {"Setting", "Empty", ""},
        {"Setting", "a=b", "name with an equals sign"},
        {"Setting", "[x]", "name like a section"},
        {"Setting", " blank\\name ", "x"},
        {"Sec]tion", "v", "1"},
        {"[Nested]", "v", "2"},
        {"日本語", "名前", "値"},
    };
    IniFile writer(path);
    for (const Case &c : cases)
        ASSERT_TRUE(writer.WriteString(c.section, c.name, c.value)) << qPrintable(c.name);

    // A fresh reader parses the file while the writer answers from its own object. Both must
    // return each value unchanged, so whatever the writer escapes, the parser must undo.
    const IniFile reader(path);
    for (const Case &c : cases) {
        SCOPED_TRACE(qPrintable(c.section + "/" + c.name));
        EXPECT_EQ(reader.ReadString(c.section, c.name, "absent"), c.value);
        EXPECT_EQ(writer.ReadString(c.section, c.name, "absent"), c.value);
    }
}

TEST_F(IniFileTest, NamesAndSectionsIgnoreCaseAndKeepTheFirstSpelling)
{
    IniFile file(path);
    ASSERT_TRUE(file.WriteString("Setting", "fmSetting.CheckBmp", "1"));
    // Differently cased section and name address the same entry and overwrite it.
    ASSERT_TRUE(file.WriteString("SETTING", "FMSETTING.CHECKBMP", "7"));

    EXPECT_EQ(file.ReadString("setting", "fmSetting.CheckBMP", ""), "7");
    EXPECT_EQ(IniFile(path).ReadInteger("sEtTiNg", "fmsetting.checkbmp", 0), 7);
    // The file keeps the first spelling of both section and name, and the whole file is exactly
    // one section line and one entry, each ending in a bare newline.
    EXPECT_EQ(readBytes(path), "[Setting]\nfmSetting.CheckBmp=7\n");
}

TEST_F(IniFileTest, IntegersTakeASignDecimalOrHexElseTheDefault)
{
    struct Case {
        const char *text;
        int expected;
    } cases[] = {
        {"12", 12}, {"-7", -7}, {"+3", 3}, {"0", 0}, {"007", 7},
        {"$1F", 31}, {"0x1F", 31}, {"0X1f", 31}, {"-$10", -16}, {"+0x10", 16},
        {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
        {"$7FFFFFFF", 2147483647}, {"-$80000000", -2147483647 - 1},
        {" 5", -99}, {"5 ", -99}, {"abc", -99}, {"", -99}, {"12abc", -99},
        {"99999999999", -99}, {"2147483648", -99}, {"$80000000", -99}, {"$FFFFFFFF", -99},
        {"$", -99}, {"0x", -99}, {"-", -99}, {"+-1", -99}, {"$-1", -99}, {"0x1G", -99},
        {"1.5", -99}, {"1e3", -99}, {"x1F", -99}, {"１２", -99},
    };
    IniFile file(path);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // Every case overwrites the same name, so each read sees only the text just written.
        file.WriteString("Setting", "n", QString::fromUtf8(c.text));
        EXPECT_EQ(file.ReadInteger("Setting", "n", -99), c.expected);
    }
    EXPECT_EQ(file.ReadInteger("Setting", "absent", -99), -99);
    // WriteInteger stores plain decimal text.
    file.WriteInteger("Setting", "n", -42);
    EXPECT_EQ(file.ReadString("Setting", "n", ""), "-42");
}

TEST_F(IniFileTest, BoolIsTheStoredIntegerNotZero)
{
    struct Case {
        const char *stored; // nullptr: absent
        bool defaultValue, expected;
    } cases[] = {
        {nullptr, true, true}, {nullptr, false, false}, {"1", false, true},
        {"7", false, true},    {"0", true, false},      {"$0", true, false},
        {"-1", false, true},   {"yes", true, true},     {"yes", false, false},
        {"", true, true},
    };
    IniFile file(path);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "absent");
        // Absent cases read a name never written; "b" is overwritten by each stored case in turn.
        const QString name = c.stored ? "b" : "absent";
        if (c.stored)
            file.WriteString("Setting", name, c.stored);
        // Text that is not an integer, such as "yes" or an empty value, falls back to the default
        // rather than counting as true.
        EXPECT_EQ(file.ReadBool("Setting", name, c.defaultValue), c.expected);
    }
    file.WriteBool("Setting", "on", true);
    file.WriteBool("Setting", "off", false);
    EXPECT_EQ(file.ReadString("Setting", "on", ""), "1");
    EXPECT_EQ(file.ReadString("Setting", "off", ""), "0");
}

TEST_F(IniFileTest, TwoObjectsAliveAtOnceKeepEachOthersWrites)
{
    IniFile mainWindow(path);
    IniFile settingsWindow(path);
    // Writes from the two objects alternate. A later write from one must not drop what the other
    // wrote earlier, which the fresh reader confirms for all three entries.
    ASSERT_TRUE(mainWindow.WriteInteger("Window", "fmLumadex.Left", 267));
    ASSERT_TRUE(settingsWindow.WriteInteger("Window", "fmSetting.Left", 518));
    ASSERT_TRUE(mainWindow.WriteString("Setting", "fmLumadex.URL", "http://a/"));

    const IniFile reader(path);
    EXPECT_EQ(reader.ReadInteger("Window", "fmLumadex.Left", 0), 267);
    EXPECT_EQ(reader.ReadInteger("Window", "fmSetting.Left", 0), 518);
    EXPECT_EQ(reader.ReadString("Setting", "fmLumadex.URL", ""), "http://a/");
}

TEST_F(IniFileTest, BrokenFileReadsAsDefaultsAndAWriteKeepsTheReadableEntries)
{
    QDir().mkpath(dir.file("Varnok"));
    const QByteArray binary("\x00\xff\xfe\x01=\x80\n", 7);
    writeBytes(path, "orphan=before any section\n"
                     "junk without equals\n"
                     "[Setting]\r\n"
                     "good=yes\r\n"
                     "num=abc\n"
                     + binary
                     + "[Unknown]\n"
                       "kept=5\n"
                       "[unterminated\n"
                       "trailing=1");
    const IniFile broken(path);
    // Lines ending in CRLF still read, and the line before any section is not found under Setting.
    EXPECT_EQ(broken.ReadString("Setting", "good", ""), "yes");
    EXPECT_EQ(broken.ReadInteger("Setting", "num", 3), 3);
    EXPECT_EQ(broken.ReadString("Setting", "orphan", "def"), "def");
    EXPECT_EQ(broken.ReadInteger("Unknown", "kept", 0), 5);

    ASSERT_TRUE(IniFile(path).WriteString("Setting", "new", "v"));
    const IniFile reread(path);
    EXPECT_EQ(reread.ReadString("Setting", "good", ""), "yes");
    EXPECT_EQ(reread.ReadString("Setting", "new", ""), "v");
    EXPECT_EQ(reread.ReadInteger("Unknown", "kept", 0), 5);
    // trailing=1 follows the unterminated bracket line, so that line does not open a section and
    // the entry stays under Unknown. The last line counts even without a final newline.
    EXPECT_EQ(reread.ReadInteger("Unknown", "trailing", 0), 1);
}

TEST_F(IniFileTest, BinaryFileReadsAsDefaultsAndCanBeWrittenOver)
{
    QDir().mkpath(dir.file("Varnok"));
    QByteArray noise(4096, '\0');
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 131 + 7) % 256);
    writeBytes(path, noise);

    IniFile file(path);
    EXPECT_EQ(file.ReadInteger("Window", "fmSetting.Left", 518), 518);
    ASSERT_TRUE(file.WriteInteger("Window", "fmSetting.Left", 1));
    EXPECT_EQ(IniFile(path).ReadInteger("Window", "fmSetting.Left", 518), 1);
}

TEST_F(IniFileTest, FailedWriteReturnsFalseNamesTheFileAndKeepsTheValue)
{
    writeBytes(dir.file("plain"), "a regular file");
    const QString readOnlyDir = dir.file("readonly");
    QDir().mkpath(readOnlyDir);
    // The folder is left readable and enterable but not writable by its owner.
    QFile::setPermissions(readOnlyDir, QFileDevice::ReadOwner | QFileDevice::ExeOwner);

    struct Case {
        const char *label;
        QString path;
        bool needsNonRoot; // root writes into a read-only folder all the same
    } cases[] = {
        {"parent is a regular file", dir.file("plain/Tessaro.ini"), false},
        {"folder below a regular file", dir.file("plain/Varnok/Tessaro.ini"), false},
        {"read-only folder", readOnlyDir + "/Tessaro.ini", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // Only the read-only folder case is skipped when running as root.
        if (c.needsNonRoot && ::geteuid() == 0)
            continue;
        IniFile file(c.path);
        support::WarningLog warnings;
        EXPECT_FALSE(file.WriteString("Setting", "fmSetting.Port", "8080"));
        EXPECT_TRUE(file.errorString().contains(c.path)) << qPrintable(file.errorString());
        EXPECT_EQ(warnings.lines().size(), 1);
        // The failed value stays readable from the same object even though nothing reached the
        // disk.
        EXPECT_EQ(file.ReadString("Setting", "fmSetting.Port", ""), "8080");
    }
    // Gives the owner write permission back, so the folder ends up writable again.
    QFile::setPermissions(readOnlyDir, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                           | QFileDevice::ExeOwner);
}

// Real file systems that refuse the write part way or at once; root is bound by them too.
TEST(IniFileOnAFullDisk, AFailedWriteKeepsTheOldFileWholeAndSaysSo)
{
    struct Case {
        const char *label;
        std::function<bool(support::ScratchMount &)> refuse;
    } cases[] = {
        {"no byte free", [](support::ScratchMount &m) { return m.fill(); }},
        {"room for part of the new file", [](support::ScratchMount &m) { return m.fill(8192); }},
        {"read-only file system", [](support::ScratchMount &m) { return m.remountReadOnly(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // A 64 KiB scratch file system; when it cannot be set up, the test is skipped with the
        // reason it gives.
        support::ScratchMount disk(64 * 1024);
        if (!disk.failure().isEmpty())
            GTEST_SKIP() << disk.failure().toStdString();
        const QString path = disk.file("Tessaro.ini");
        QByteArray before = "[Setting]\n";
        for (int i = 0; i < 400; ++i)
            before += "Entry" + QByteArray::number(i) + "=" + QByteArray(40, 'v') + "\n";
        writeBytes(path, before);
        ASSERT_TRUE(c.refuse(disk));

        IniFile settings(path);
        support::WarningLog warnings;
        // The new Entry0 value is 20 bytes longer than the old one, so the replacement file cannot
        // equal the old file in size.
        EXPECT_FALSE(settings.WriteString("Setting", "Entry0", QString(60, 'w')));
        EXPECT_TRUE(settings.errorString().contains(path)) << qPrintable(settings.errorString());
        EXPECT_EQ(warnings.lines().size(), 1);
        EXPECT_TRUE(readBytes(path) == before) << "bytes on disk: " << readBytes(path).size() << " of " << before.size();
        QStringList left = QDir(disk.path()).entryList(QDir::Files);
        left.removeOne("filler");
        // Apart from the mount's filler file, only the settings file may remain, so no temporary
        // copy survives the refused write.
        EXPECT_EQ(left, QStringList{"Tessaro.ini"}) << "no partial file is left behind";
    }
}

TEST_F(IniFileTest, WriteCreatesTheFolderAndLeavesTheFileToTheUserAlone)
{
    const QString deep = dir.file("a/b/Tessaro.ini");
    ASSERT_TRUE(IniFile(deep).WriteString("Setting", "fmSetting.IPAddress", "10.0.0.1"));
    // A new file is created with owner-only read and write.
    EXPECT_EQ(modeOf(deep), mode_t(0600));

    QDir().mkpath(dir.file("Varnok"));
    writeBytes(path, "[Window]\nx=1\n");
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                    | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    ASSERT_TRUE(IniFile(path).WriteInteger("Window", "y", 2));
    // An existing file opened up to group and others goes back to 0600 after a write, and its
    // other entries stay intact.
    EXPECT_EQ(modeOf(path), mode_t(0600));
    EXPECT_EQ(IniFile(path).ReadInteger("Window", "x", 0), 1);
}

TEST_F(IniFileTest, DefaultPathIsInTheUsersConfigFolder)
{
    {
        const ScopedEnv config("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
        // The default path is the config folder followed by Varnok/Tessaro.ini; the block restores
        // the variable before the second override.
        EXPECT_EQ(IniFile::defaultPath(), path);
        ASSERT_TRUE(IniFile().WriteInteger("Window", "fmLumadex.Top", 50));
        EXPECT_EQ(IniFile(path).ReadInteger("Window", "fmLumadex.Top", 0), 50);
    }
    const ScopedEnv config("XDG_CONFIG_HOME", QByteArray());
    // With the variable empty, the default falls back to .config in the home folder.
    EXPECT_EQ(IniFile::defaultPath(), QDir::homePath() + "/.config/Varnok/Tessaro.ini");
}

} // namespace
