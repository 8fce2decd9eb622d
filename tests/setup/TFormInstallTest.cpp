/*
 * Drives the TFormInstall setup window end to end through the Install helper. Each test writes a
 * setup folder whose archive is Setup.DB, opens the window with its boxes answered by
 * MessageAnswerer, presses the 実行 button and waits until the window closes or a box stops the run.
 * The checks cover the files moved under the prefix, the registered list, the clean-up script and
 * the start of the next program. Hostile, broken or unreadable archives must be refused, and a
 * missing archiver, an unmakeable folder or a read-only setup folder must stop the run. Per-step
 * failures must be gathered into the final box, and an archiver must be ended by its time bound,
 * by closing, and by SIGTERM or SIGHUP. expectStoppedWith holds what every stopped run must leave
 * behind.
 */
#include "setup/TFormInstall.h"
#include "tests/setup/SetupPrinters.h"
#include "tests/support/EventWait.h"
#include "tests/support/MessageAnswerer.h"
#include "tests/support/ScratchMount.h"
#include "tests/support/SetupFolder.h"
#include "tests/support/TempHome.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <gtest/gtest.h>
#include <atomic>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;
using setup::TFormInstall;
using support::LhaFile;
using support::LhaShape;
using support::LhaTool;

namespace {

// These nine names are what the system folder must hold after an install, compared in
// InstallsIntoAPrefixOnAnotherFileSystem.
const QStringList SystemFiles = {"nmocod.dll", "nmorenu.dll", "nmsckn.dll", "nmw3vwn.dll", "olepro32.dll",
                                 "ctl3d32.dll", "msvcrt40.dll", "httpct.ocx", "html.ocx"};
// The final box's text starts with this, so run() treats any box that does not start with it as a
// stop.
const QString DoneText = QStringLiteral("セットアップ実行中 : ");

// Every file below `folder`, relative to it.
QStringList filesBelow(const QString &folder)
{
    QStringList files;
    // Hidden and System include dot files and special entries, and the sort makes the comparisons
    // independent of directory order.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    files.sort();
    return files;
}

// One run of the setup window on a setup folder below a scratch folder, boxes answered.
class Install final {
public:
    explicit Install(QString setupDir, QString prefix) : setupDir_(std::move(setupDir)), prefix_(std::move(prefix))
    {
        QDir().mkpath(setupDir_);
        settings.programPath = setupDir_ + "/brannock";
        settings.prefix = prefix_;
        // The real PATH lets the installed lha be found. Tests that need a missing or hanging
        // archiver replace the search path before open().
        settings.searchPath = qEnvironmentVariable("PATH").split(u':', Qt::SkipEmptyParts);
        // The short step interval and launch delay keep each run brief, and 10 s bounds the real
        // archiver.
        settings.stepInterval = 5ms;
        settings.archiverBound = 10s;
        settings.launchDelay = 1ms;
    }

    // Tests adjust `settings` before calling this, because the form is constructed with them here.
    void open()
    {
        form_ = std::make_unique<TFormInstall>(settings, messages_);
        // Every messageShown text is recorded in order, which is how the progress lines are
        // checked.
        QObject::connect(form_.get(), &TFormInstall::messageShown, [this](const QString &text) { shown.append(text); });
        QObject::connect(form_.get(), &TFormInstall::closed, [this] { closed = true; });
        form_->show();
    }

    // Presses 実行 and lets the steps run until the window closes or a box stops them.
    void run()
    {
        form_->findChild<QPushButton *>("ButtonJikkou")->click();
        // The wait ends when the window closes or the newest box is not the final one, meaning an
        // error box stopped the steps. The timeout is 15 s.
        ASSERT_TRUE(support::waitFor([this] {
            return closed || (!answers.asked().isEmpty() && !answers.asked().last().text.startsWith(DoneText));
        }, 15000));
    }

    TFormInstall &form() { return *form_; }
    QString labelMsg() const { return form_->findChild<QLabel *>("LabelMsg")->text(); }
    bool jikkouEnabled() const { return form_->findChild<QPushButton *>("ButtonJikkou")->isEnabled(); }
    QString setupFile(const QString &name) const { return setupDir_ + "/" + name; }
    QString system(const QString &name) const { return prefix_ + "/lib/lumadex/system/" + name; }
    QString registeredList() const { return prefix_ + "/lib/lumadex/registered.list"; }
    const QString &setupDir() const { return setupDir_; }
    const QString &prefix() const { return prefix_; }

private:
    QString setupDir_, prefix_;
    // This is declared before `answers`, which is constructed from it, so it is initialised first.
    ui::MessageService messages_;

public:
    setup::InstallSettings settings;
    support::MessageAnswerer answers{messages_};
    QStringList shown;
    bool closed = false;

private:
    // Declared last, the form is destroyed first, before the message service and the answerer it
    // was connected to.
    std::unique_ptr<TFormInstall> form_;
};

// A stopped setup: the failure's line in the label, the line and its reason in one box, 実行
// disabled, the window open, and nothing written beside the setup folder or under the prefix.
void expectStoppedWith(Install &install, const QString &root, const QString &box)
{
    // Some stops happen while the window is opening, so the box may appear only after a few
    // event-loop turns.
    support::waitFor([&] { return !install.answers.asked().isEmpty(); });
    // The label carries only the first line of the box text.
    EXPECT_EQ(install.labelMsg(), box.section(u'\n', 0, 0));
    EXPECT_EQ(install.answers.texts(), QStringList{box});
    EXPECT_FALSE(install.jikkouEnabled());
    EXPECT_FALSE(install.closed);
    // Beside the setup folder there may be at most the prefix folder, and only if it already
    // existed.
    EXPECT_EQ(QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QFileInfo::exists(install.prefix()) ? QStringList({"prefix", "setup"}) : QStringList{"setup"});
    EXPECT_EQ(filesBelow(install.prefix()), QStringList());
}

class TFormInstallTest : public testing::Test {
protected:
    support::ScratchDir root;
    // The default run uses root/setup and root/prefix, and tests that need other folders replace
    // it.
    std::unique_ptr<Install> install = std::make_unique<Install>(root.file("setup"), root.file("prefix"));
};

void expectInstalled(Install &install)
{
    const QList<LhaFile> shipped = support::shippedFiles();
    for (const LhaFile &file : shipped) {
        const QString name = QString::fromLatin1(file.name);
        SCOPED_TRACE(name.toStdString());
        // regsvr32.exe is expected as nreg.dll in the setup folder and COMCTL32.DLL under windows
        // with a lower-case extension. Every other shipped file is expected in the system folder
        // under its own name.
        if (name == "regsvr32.exe")
            EXPECT_EQ(support::readFile(install.setupFile("nreg.dll")), file.data);
        else if (name == "COMCTL32.DLL")
            EXPECT_EQ(support::readFile(install.prefix() + "/lib/lumadex/windows/COMCTL32.dll"), file.data);
        else
            EXPECT_EQ(support::readFile(install.system(name)), file.data);
    }
    // Exactly three files are registered, in this order, each followed by a newline.
    EXPECT_EQ(support::readFile(install.registeredList()),
              QFile::encodeName(install.system("nmocod.dll") + "\n" + install.system("httpct.ocx") + "\n"
                                + install.system("html.ocx") + "\n"));
}

TEST_F(TFormInstallTest, InstallsRegistersCleansUpAndStartsTheNextProgram)
{
    // A long folder name with blanks and a quote: nothing may split or glob it.
    const QString setupDir = root.file(QString("ship it's here ").repeated(15) + "setup");
    ASSERT_GT(setupDir.size(), 200);
    install = std::make_unique<Install>(setupDir, root.file("prefix"));
    support::writeSetupFolder(setupDir);
    install->open();
    EXPECT_EQ(install->labelMsg(), "セットアップ準備中");
    EXPECT_TRUE(install->answers.asked().isEmpty());
    install->run();

    EXPECT_TRUE(install->closed);
    // The progress lines must appear in this order.
    EXPECT_EQ(install->shown, QStringList({"セットアップ開始.........", "ファイルコピー中.....", "ActiveX 登録中.....",
                                           "セットアップ実行中... "}));
    EXPECT_EQ(install->answers.texts(), QStringList{DoneText});
    expectInstalled(*install);

    const QByteArray quoted = QFile::encodeName(setupDir).replace('\'', "'\\''");
    QByteArray cleanup = "#!/bin/sh\n";
    // The script names exactly these two files, in this order, using the same quoting as
    // CleanupScript.
    for (const char *name : {"regsvr32.exe", "Setup.DB"})
        cleanup += "rm -f -- '" + quoted + "/" + name + "'\n";
    EXPECT_EQ(support::readFile(install->setupFile("tmp.sh")).toStdString(), cleanup.toStdString());
    struct stat script {};
    ASSERT_EQ(::stat(QFile::encodeName(install->setupFile("tmp.sh")).constData(), &script), 0);
    // 0644: the script is written but not made executable.
    EXPECT_EQ(script.st_mode & 07777, 0644u);
    // The marker can exist before its content is written, so the wait is in two steps.
    ASSERT_TRUE(support::waitFor([&] { return QFile::exists(install->setupFile(support::NextProgramMarker)); }));
    ASSERT_TRUE(support::waitFor([&] { return !support::readFile(install->setupFile(support::NextProgramMarker)).isEmpty(); }));
    EXPECT_EQ(support::readFile(install->setupFile(support::NextProgramMarker)), QFile::encodeName(setupDir) + "\n");
}

TEST_F(TFormInstallTest, ASecondRunReplacesNothingAndListsNothingTwice)
{
    support::writeSetupFolder(install->setupDir());
    install->open();
    install->run();
    ASSERT_TRUE(install->closed);
    // This simulates a user changing an installed file between the two runs.
    support::writeFile(install->system("html.ocx"), "changed by the user");

    auto second = std::make_unique<Install>(install->setupDir(), install->prefix());
    second->open();
    second->run();
    EXPECT_TRUE(second->closed);
    EXPECT_EQ(second->answers.texts(), QStringList{DoneText});
    // The second run must not replace the file the user changed.
    EXPECT_EQ(support::readFile(second->system("html.ocx")), "changed by the user");
    support::writeFile(second->system("html.ocx"), support::shippedFiles()[8].data);
    expectInstalled(*second);
}

TEST_F(TFormInstallTest, InstallsIntoAPrefixOnAnotherFileSystem)
{
    const auto other = support::folderOnAnotherFileSystem(root.path());
    if (!other)
        GTEST_SKIP() << "no second file system (a writable /dev/shm) on this machine";
    install = std::make_unique<Install>(root.file("setup"), other->path() + "/prefix");
    support::writeSetupFolder(install->setupDir());
    install->open();
    install->run();
    EXPECT_EQ(install->answers.texts(), QStringList{DoneText});
    expectInstalled(*install);
    // The file was moved, not copied, across the file systems.
    EXPECT_FALSE(QFile::exists(install->setupFile("nmocod.dll")));
    QStringList installed = SystemFiles;
    installed.sort();
    EXPECT_EQ(filesBelow(other->path() + "/prefix/lib/lumadex/system"), installed);
}

TEST_F(TFormInstallTest, RefusesHostileArchivesBeforeOrAfterUnpacking)
{
    QList<LhaFile> files = support::shippedFiles();
    const auto with = [&](QList<LhaFile> extra) { return files + extra; };
    LhaFile wrongCrc = files[1];
    wrongCrc.crc = 0xDEAD;
    const QByteArray good = support::lhaArchive(files);
    // This is a hand-built level 3 header claiming a 0x80000000-byte header, with nothing after
    // it.
    QByteArray hugeHeader = QByteArray::fromHex("0400") + "-lh0-" + QByteArray(12, '\0') + "\x20\x03" + QByteArray(2, '\0')
                            + "U" + QByteArray::fromHex("00000080") + QByteArray(4, '\0');
    QList<LhaFile> wrongHeaderCrc = files;
    wrongHeaderCrc[8].headerCrc = 0xBEEF;
    const LhaShape level1{LhaTool::Unix, 1};
    // This is a level 1 archive holding html.ocx alone, whose first header's sum byte (index 1)
    // then has its low bit flipped.
    QByteArray badSum = support::lhaArchive(files.mid(8), level1);
    badSum[1] = static_cast<char>(badSum[1] ^ 1);
    QList<LhaFile> tooMany = files;
    // Together with the shipped files, 4096 more entries exceed the 4096-entry limit.
    for (int i = 0; i < 4096; ++i)
        tooMany.append({QByteArray("f") + QByteArray::number(i), "f", 0100644, std::nullopt});
    const struct {
        const char *what;
        QByteArray archive;
        QString message;
        // `unpacked` marks cases that stop only after unpacking. For the other cases the setup
        // folder must still hold just Setup.DB and dravik.exe.
        bool unpacked = false;
    } cases[] = {
        {"a parent part", support::lhaArchive(with({{"../x", "out", 0100644, std::nullopt}})),
         "展開エラー : ../x\nセットアップフォルダの外を指しています"},
        {"an absolute name", support::lhaArchive(with({{"/tmp/brannock-x", "out", 0100644, std::nullopt}})),
         "展開エラー : /tmp/brannock-x\nセットアップフォルダの外を指しています"},
        {"a link, then a file of its name",
         support::lhaArchive(with({LhaFile::link("x", "../../outside"), {"x", "out", 0100644, std::nullopt}})),
         "展開エラー : x|../../outside\nセットアップフォルダの外を指しています"},
        {"names equal without case", support::lhaArchive(with({{"HTML.OCX", "other", 0100644, std::nullopt}})),
         "展開エラー : HTML.OCX\n同じ名前の項目が前にあります"},
        {"a device", support::lhaArchive(with({LhaFile::device("null")})), "展開エラー : null\nデバイスです"},
        {"the next program", support::lhaArchive(with({{"DRAVIK.EXE", "#!/bin/sh", 0100755, std::nullopt}})),
         "展開エラー : DRAVIK.EXE\nセットアップが使うファイルと同じ名前です"},
        {"the clean-up file", support::lhaArchive(with({{"tmp.sh", "rm", 0100644, std::nullopt}})),
         "展開エラー : tmp.sh\nセットアップが使うファイルと同じ名前です"},
        {"a wrong CRC", support::lhaArchive({files[0], wrongCrc}), "展開エラー : nmorenu.dll\nCRC がヘッダと違います",
         true},
        {"a truncated archive", good.left(good.size() / 2), "展開エラー : Setup.DB\n書庫が途中で切れています"},
        {"cut in the last entry", good.chopped(30), "展開エラー : Setup.DB\n書庫が途中で切れています"},
        {"a 2 GiB header size", hugeHeader, "展開エラー : Setup.DB\nヘッダが壊れています"},
        {"a wrong header CRC", support::lhaArchive(wrongHeaderCrc), "展開エラー : Setup.DB\nヘッダの CRC が合いません"},
        {"a / in a name field", support::lhaArchive(with({{"sub/x.dll", "x", 0100644, std::nullopt, std::nullopt, true}})),
         "展開エラー : Setup.DB\nファイル名に / か \\ があります"},
        {"a \\ in a name field", support::lhaArchive(with({{"sub\\x.dll", "x", 0100644, std::nullopt}})),
         "展開エラー : Setup.DB\nファイル名に / か \\ があります"},
        {"a checksum that does not add up", support::lhaArchive(files.mid(0, 8), level1).chopped(1) + badSum,
         "展開エラー : Setup.DB\nヘッダのチェックサムが合いません"},
        {"bytes after the end", good + "more", "展開エラー : Setup.DB\n書庫の終わりの後ろにデータがあります"},
        {"more than 4096 entries", support::lhaArchive(tooMany), "展開エラー : Setup.DB\n項目が 4096 個を超えています"},
        {"no nmocod.dll", support::lhaArchive(files.mid(1)), "展開エラー : nmocod.dll\n書庫にありません", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        support::ScratchDir caseRoot;
        install = std::make_unique<Install>(caseRoot.file("setup"), caseRoot.file("prefix"));
        support::writeSetupFolder(install->setupDir());
        support::writeFile(install->setupFile("Setup.DB"), c.archive);
        install->open();
        // Some archives are refused while the window opens and 実行 stays disabled, so the run is
        // started only when the button is enabled.
        if (install->jikkouEnabled())
            install->run();
        expectStoppedWith(*install, caseRoot.path(), c.message);
        // An absolute-named entry must never have been written where it points.
        EXPECT_FALSE(QFile::exists("/tmp/brannock-x"));
        if (!c.unpacked) {
            // The 50 ms wait lets any late step run before the folder is checked as untouched.
            support::processEventsFor(50);
            EXPECT_EQ(filesBelow(install->setupDir()), QStringList({"Setup.DB", "dravik.exe"}));
        }
    }
}

// Lets a reader that blocks on opening a FIFO go, by opening it for writing once `delay` has
// passed, so a test of a program that waits on it ends.
class FifoRelease final {
public:
    FifoRelease(const QString &fifo, std::chrono::milliseconds delay)
        : thread_([this, path = QFile::encodeName(fifo), delay] {
              const auto end = std::chrono::steady_clock::now() + delay;
              while (!stop_) {
                  if (std::chrono::steady_clock::now() >= end) {
                      // O_NONBLOCK makes the open return at once. On a FIFO with no reader it
                      // fails, so the loop retries every 20 ms until a reader is waiting. A folder
                      // never opens this way, so that thread ends only through stop_.
                      const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK);
                      if (fd >= 0) {
                          ::close(fd);
                          return;
                      }
                  }
                  std::this_thread::sleep_for(20ms);
              }
          })
    {
    }
    ~FifoRelease()
    {
        // Setting the flag before joining ends the thread when the test finishes before the delay
        // has passed.
        stop_ = true;
        thread_.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

TEST_F(TFormInstallTest, RefusesASetupDbThatIsNotARegularFileWithoutWaitingOnIt)
{
    const struct {
        const char *what;
        std::function<void(const QString &)> make;
    } cases[] = {
        {"a FIFO", [](const QString &path) { ::mkfifo(QFile::encodeName(path).constData(), 0644); }},
        {"a folder", [](const QString &path) { QDir().mkdir(path); }},
        {"a link to a device", [](const QString &path) { QFile::link("/dev/zero", path); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        support::ScratchDir caseRoot;
        install = std::make_unique<Install>(caseRoot.file("setup"), caseRoot.file("prefix"));
        support::writeSetupFolder(install->setupDir());
        QFile::remove(install->setupFile("Setup.DB"));
        c.make(install->setupFile("Setup.DB"));
        // If the window blocked on opening the FIFO, this release would free it after 3 s. The
        // one-second check below would then fail instead of the test hanging.
        FifoRelease release(install->setupFile("Setup.DB"), 3s);
        QElapsedTimer opening;
        opening.start();
        install->open();
        // Refusal must come without opening the entry for reading, well under one second.
        EXPECT_LT(opening.elapsed(), 1000);
        expectStoppedWith(*install, caseRoot.path(), "展開エラー : Setup.DB\n通常のファイルではありません");
    }
}

// The files of `folder` whose names are not UTF-8, by their names in lower case, with their bytes.
QMap<QByteArray, QByteArray> filesNotNamedInUtf8(const QString &folder)
{
    QMap<QByteArray, QByteArray> files;
    for (const auto &entry : std::filesystem::directory_iterator(QFile::encodeName(folder).toStdString())) {
        // native() gives the name's raw bytes with no decoding, so non-UTF-8 names stay exact.
        const QByteArray name = QByteArray::fromStdString(entry.path().filename().native());
        if (QByteArrayView(name).isValidUtf8())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        // Keys are lower-cased so tools whose archives give lower-cased names still compare equal.
        files.insert(name.toLower(), QByteArray::fromStdString({std::istreambuf_iterator<char>(in), {}}));
    }
    return files;
}

TEST_F(TFormInstallTest, InstallsArchivesOfSeveralToolsWithEntriesNamedInShiftJis)
{
    // "テスト.txt", then two names that only differ where they are not UTF-8.
    const QList<LhaFile> shiftJis = {
        {"\x83\x65\x83\x58\x83\x67.txt", "test", 0100644, std::nullopt},
        {"\x83\x41.txt", "a", 0100644, std::nullopt},
        {"\x84\x41.txt", "be", 0100644, std::nullopt},
    };
    QMap<QByteArray, QByteArray> expected;
    for (const LhaFile &file : shiftJis)
        expected.insert(file.name.toLower(), file.data);
    // Several tools at header levels 0, 1 and 2 carry the same Shift-JIS names.
    const LhaShape shapes[] = {{LhaTool::Unix, 0}, {LhaTool::Unix, 1}, {LhaTool::MsDos, 0}, {LhaTool::Amiga, 1},
                               {LhaTool::Os9, 1}, {LhaTool::Os9On68k, 2}, {LhaTool::Windows, 2}};
    for (const LhaShape &shape : shapes) {
        SCOPED_TRACE(support::describe(shape));
        support::ScratchDir caseRoot;
        install = std::make_unique<Install>(caseRoot.file("setup"), caseRoot.file("prefix"));
        support::writeSetupFolder(install->setupDir(), support::shippedFiles() + shiftJis, shape);
        install->open();
        install->run();
        EXPECT_TRUE(install->closed);
        EXPECT_EQ(install->answers.texts(), QStringList{DoneText});
        expectInstalled(*install);
        EXPECT_EQ(filesNotNamedInUtf8(install->setupDir()), expected);
        const QByteArray cleanup = support::readFile(install->setupFile("tmp.sh"));
        // The script must hold neither a raw Shift-JIS byte nor the UTF-8 replacement character EF
        // BF BD. Either would mean a non-UTF-8 name ended up in it.
        EXPECT_FALSE(cleanup.contains('\x83') || cleanup.contains("\xEF\xBF\xBD")) << cleanup.toStdString();
    }
}

TEST_F(TFormInstallTest, StopsWhenTheArchiveOrTheArchiverIsMissing)
{
    support::writeSetupFolder(install->setupDir());
    QFile::remove(install->setupFile("Setup.DB"));
    install->open();
    // A missing Setup.DB stops the run while the window opens, before 実行 is pressed.
    expectStoppedWith(*install, root.path(), "展開エラー : Setup.DB\nファイルがありません");

    support::ScratchDir emptyBin;
    install = std::make_unique<Install>(root.file("setup"), root.file("prefix"));
    support::writeSetupFolder(install->setupDir());
    // The search path holds only an empty folder, so lha cannot be found.
    install->settings.searchPath = {emptyBin.path()};
    install->open();
    expectStoppedWith(*install, root.path(), "展開エラー : lha\nPATH に見つかりません");
}

TEST_F(TFormInstallTest, StopsWhenATargetFolderCannotBeMade)
{
    support::writeSetupFolder(install->setupDir());
    QDir().mkpath(install->prefix());
    // A plain file at prefix/lib blocks making the folders below it.
    support::writeFile(install->prefix() + "/lib", "a file where a folder should be");
    install->open();
    install->run();
    const QString message = "フォルダ作成エラー : " + install->prefix() + "/lib/lumadex/system";
    EXPECT_EQ(install->labelMsg(), message);
    EXPECT_EQ(install->answers.texts(), QStringList{message + "\nフォルダでないものがパスにあります"});
    EXPECT_FALSE(install->closed);
    // Only the blocking file is under the prefix; the failed run created nothing.
    EXPECT_EQ(filesBelow(install->prefix()), QStringList{"lib"});
}

TEST_F(TFormInstallTest, StopsOnAReadOnlySetupFolder)
{
    // Folder permissions do not bind root; a read-only file system does.
    support::ScratchMount disk(8 * 1024 * 1024);
    // An empty failure text means the scratch mount worked and can be made read-only.
    const bool readOnlyMount = disk.failure().isEmpty();
    if (readOnlyMount)
        install = std::make_unique<Install>(disk.file("setup"), root.file("prefix"));
    support::writeSetupFolder(install->setupDir());
    const auto writable = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    if (readOnlyMount) {
        ASSERT_TRUE(disk.remountReadOnly());
    } else {
        QFile::setPermissions(install->setupDir(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        // If the folder is still writable after dropping the write bit, as it is for root, the
        // test cannot run. The bits are restored before skipping.
        if (::access(QFile::encodeName(install->setupDir()).constData(), W_OK) == 0) {
            QFile::setPermissions(install->setupDir(), writable);
            GTEST_SKIP() << "folder permissions do not bind this user, and " << disk.failure().toStdString();
        }
    }
    install->open();
    install->run();
    // Restoring the write bit lets the scratch folder be removed afterwards.
    if (!readOnlyMount)
        QFile::setPermissions(install->setupDir(), writable);
    EXPECT_EQ(install->labelMsg(), "展開エラー : nmocod.dll");
    EXPECT_EQ(install->answers.texts(), QStringList{"展開エラー : nmocod.dll\n展開されていません"});
    EXPECT_FALSE(install->closed);
    EXPECT_EQ(filesBelow(install->prefix() + "/lib/lumadex"), QStringList());
}

TEST_F(TFormInstallTest, ReportsEveryFailedStepInTheFinalBox)
{
    QList<LhaFile> files = support::shippedFiles();
    // Removing index 8 first keeps index 2 pointing at nmsckn.dll.
    files.removeAt(8); // html.ocx
    files.removeAt(2); // nmsckn.dll
    support::writeSetupFolder(install->setupDir(), files);
    // A pre-existing nreg.dll with other content blocks the copy of the registrar.
    support::writeFile(install->setupFile("nreg.dll"), "not the registrar");
    // A folder named tmp.sh blocks writing the clean-up script.
    QDir(install->setupDir()).mkdir("tmp.sh");
    install->open();
    install->run();
    EXPECT_TRUE(install->closed);
    // The final box is the done text followed by one two-line entry per failure. html.ocx fails
    // both its move and its registration.
    EXPECT_EQ(install->answers.texts(),
              QStringList{DoneText + "\n移動エラー : nmsckn.dll\nファイルがありません\n移動エラー : html.ocx\nファイルがありません"
                          + "\n登録エラー : html.ocx\nファイルがありません\nコピーエラー : nreg.dll\n別の内容のファイルがあります"
                          + "\n書込エラー : tmp.sh\n通常のファイルではありません"});
    EXPECT_EQ(support::readFile(install->setupFile("nreg.dll")), "not the registrar");
    // The missing html.ocx is left out of the registered list, while the others are still listed.
    EXPECT_EQ(support::readFile(install->registeredList()),
              QFile::encodeName(install->system("nmocod.dll") + "\n" + install->system("httpct.ocx") + "\n"));
}

TEST_F(TFormInstallTest, ReportsANextProgramThatCannotStartAndCloses)
{
    const struct {
        const char *what;
        std::function<void(const QString &)> spoil;
        QString reason;
    } cases[] = {
        {"missing", [](const QString &path) { QFile::remove(path); }, "ファイルがありません"},
        {"not executable", [](const QString &path) { QFile::setPermissions(path, QFileDevice::ReadOwner); },
         "実行できません"},
        {"not a program", [](const QString &path) { support::writeFile(path, QByteArray(64, '\x7f')); },
         "起動できません"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        support::ScratchDir caseRoot;
        install = std::make_unique<Install>(caseRoot.file("setup"), caseRoot.file("prefix"));
        support::writeSetupFolder(install->setupDir());
        c.spoil(install->setupFile("dravik.exe"));
        install->open();
        install->run();
        EXPECT_TRUE(install->closed);
        // The launch failure comes in a box of its own after the final box, and the window still
        // closes.
        EXPECT_EQ(install->answers.texts(),
                  QStringList({DoneText, "起動エラー : " + install->setupFile("dravik.exe") + "\n" + c.reason}));
    }
}

// A stand-in archiver that records its process id and never ends on its own.
QString hangingArchiver(const support::ScratchDir &bin)
{
    // $$ is the shell's process id, and exec keeps that id for sleep, so the recorded id is the
    // process that hangs.
    support::writeFile(bin.file("lha"), "#!/bin/sh\necho $$ > \"" + QFile::encodeName(bin.file("pid")) + "\"\nexec sleep 30\n");
    QFile::setPermissions(bin.file("lha"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    return bin.path();
}

bool processEnded(const QString &pidFile)
{
    // Signal 0 only tests whether the process exists. pid > 0 guards against an empty file parsing
    // to 0, which kill would treat as the whole process group.
    const pid_t pid = support::readFile(pidFile).trimmed().toInt();
    return pid > 0 && ::kill(pid, 0) != 0;
}

TEST_F(TFormInstallTest, EndsAnArchiverThatOutlivesItsBound)
{
    support::ScratchDir bin;
    support::writeSetupFolder(install->setupDir());
    install->settings.searchPath = {hangingArchiver(bin)};
    // A 100 ms bound makes the hanging archiver overrun it quickly.
    install->settings.archiverBound = 100ms;
    install->open();
    install->run();
    EXPECT_EQ(install->labelMsg(), "展開エラー : lha");
    EXPECT_EQ(install->answers.texts(), QStringList{"展開エラー : lha\n時間内に終わりませんでした"});
    EXPECT_TRUE(processEnded(bin.file("pid")));
}

TEST_F(TFormInstallTest, ClosingEndsARunningArchiverAndMovesNothing)
{
    support::ScratchDir bin;
    support::writeSetupFolder(install->setupDir());
    install->settings.searchPath = {hangingArchiver(bin)};
    install->open();
    install->form().findChild<QPushButton *>("ButtonJikkou")->click();
    // The archiver runs during the copy step. The written pid shows it has started before the
    // window is closed.
    ASSERT_TRUE(support::waitFor([&] { return install->shown.contains("ファイルコピー中....."); }));
    ASSERT_TRUE(support::waitFor([&] { return !support::readFile(bin.file("pid")).isEmpty(); }));
    install->form().close();
    EXPECT_TRUE(install->closed);
    EXPECT_TRUE(processEnded(bin.file("pid")));
    // The 30 ms wait lets any queued step run, to show that closing stopped the moves and not just
    // delayed them.
    support::processEventsFor(30);
    EXPECT_EQ(filesBelow(install->prefix()), QStringList());
    EXPECT_TRUE(install->answers.asked().isEmpty());
}

TEST_F(TFormInstallTest, TermOrHangUpEndsARunningArchiverAsClosingDoes)
{
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(::strsignal(signal));
        support::ScratchDir caseRoot, bin;
        const QString setupDir = caseRoot.file("setup");
        QDir().mkpath(setupDir);
        support::writeSetupFolder(setupDir);
        // The real program is copied into the setup folder and run as its own process, so it can
        // receive the signal.
        ASSERT_TRUE(QFile::copy(BRANNOCK_PROGRAM, setupDir + "/brannock"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The hanging archiver comes first on PATH, so the program finds it before the real lha.
        environment.insert("PATH", hangingArchiver(bin) + ":" + environment.value("PATH"));
        environment.insert("BRANNOCK_PREFIX", caseRoot.file("prefix"));
        // The offscreen platform lets the window run without a display.
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        QProcess brannock;
        brannock.setProcessEnvironment(environment);
        brannock.start(setupDir + "/brannock", {});
        ASSERT_TRUE(support::waitFor([&] { return !support::readFile(bin.file("pid")).isEmpty(); }));
        ::kill(static_cast<pid_t>(brannock.processId()), signal);
        EXPECT_TRUE(brannock.waitForFinished(5000));
        // NormalExit means the program handled the signal and exited by itself rather than being
        // killed by it.
        EXPECT_EQ(brannock.exitStatus(), QProcess::NormalExit);
        EXPECT_TRUE(processEnded(bin.file("pid")));
        ::kill(support::readFile(bin.file("pid")).trimmed().toInt(), SIGKILL);
        EXPECT_EQ(filesBelow(caseRoot.file("prefix")), QStringList());
    }
}

} // namespace
