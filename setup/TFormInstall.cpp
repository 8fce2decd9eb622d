#include "setup/TFormInstall.h"

#include "platform/ui/MessageBox.h"
#include "setup/ArchiveCheck.h"
#include "setup/AtomicFile.h"
#include "setup/CleanupScript.h"
#include "setup/FileMove.h"
#include "setup/FolderEntry.h"
#include "setup/RegisteredList.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyle>

namespace setup {
namespace {

const QString Caption = QStringLiteral("Lumadex   Ver 1.00   セットアップ");
const QString ArchiveName = QStringLiteral("Setup.DB");
const QString ArchiverName = QStringLiteral("lha");
const QString FirstUnpackedFile = QStringLiteral("nmocod.dll");
const QString NextProgram = QStringLiteral("dravik.exe");
const QString CleanupFile = QStringLiteral("tmp.sh");
const QStringList SystemFiles = {
    "nmocod.dll", "nmorenu.dll", "nmsckn.dll", "nmw3vwn.dll", "olepro32.dll",
    "ctl3d32.dll", "msvcrt40.dll", "httpct.ocx", "html.ocx",
};
const QStringList Controls = {"nmocod.dll", "httpct.ocx", "html.ocx"};

const QString UnpackError = QStringLiteral("展開エラー : ");
const QString FolderError = QStringLiteral("フォルダ作成エラー : ");
const QString MoveError = QStringLiteral("移動エラー : ");
const QString RegisterError = QStringLiteral("登録エラー : ");
const QString StartError = QStringLiteral("起動エラー : ");

constexpr auto ReadableByAll = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                               | QFileDevice::ReadOther;

QLabel *label(const QString &text, QRect geometry, QWidget *parent)
{
    auto *result = new QLabel(text, parent);
    result->setGeometry(geometry);
    return result;
}

QPushButton *button(const QString &text, QRect geometry, QWidget *parent)
{
    auto *result = new QPushButton(text, parent);
    result->setGeometry(geometry);
    return result;
}

std::optional<QByteArray> regularFileBytes(const QString &path)
{
    QFile file(path);
    if (QFileInfo(path).isSymLink() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

} // namespace

InstallSettings InstallSettings::fromEnvironment(const QString &programPath)
{
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    InstallSettings settings;
    settings.programPath = programPath;
    settings.prefix = InstallFolders::prefixFrom(environment);
    settings.searchPath = environment.value(QStringLiteral("PATH")).split(u':', Qt::SkipEmptyParts);
    return settings;
}

TFormInstall::TFormInstall(InstallSettings settings, ui::MessageService &messages, QWidget *parent)
    : QWidget(parent), settings_(std::move(settings)), messages_(messages), folders_(settings_.prefix),
      archiver_(settings_.archiverBound)
{
    setWindowTitle(Caption);
    setFixedSize(341, 280);

    auto *image1 = new QLabel(this);
    image1->setGeometry(16, 16, 32, 32);
    image1->setPixmap(style()->standardIcon(QStyle::SP_DriveHDIcon).pixmap(32, 32));
    QLabel *label1 = label(QStringLiteral("Lumadex  インストーラー"), {64, 12, 260, 24}, this);
    QFont titleFont = label1->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    titleFont.setBold(true);
    label1->setFont(titleFont);
    label(QStringLiteral("Ver  1.00"), {64, 40, 260, 18}, this);
    editDirectory_ = new QLineEdit(this);
    editDirectory_->setObjectName(QStringLiteral("EditDirectory"));
    editDirectory_->setGeometry(16, 84, 309, 24);
    labelMsg_ = label({}, {16, 128, 309, 24}, this);
    labelMsg_->setObjectName(QStringLiteral("LabelMsg"));
    buttonJikkou_ = button(QStringLiteral("実行(&G)"), {64, 224, 96, 30}, this);
    buttonJikkou_->setObjectName(QStringLiteral("ButtonJikkou"));
    QPushButton *button3 = button(QStringLiteral("ｷｬﾝｾﾙ(&C)"), {180, 224, 96, 30}, this);
    button3->setObjectName(QStringLiteral("Button3"));
    button3->setEnabled(false);

    timer1_.setSingleShot(true);
    launchTimer_.setSingleShot(true);
    connect(&timer1_, &QTimer::timeout, this, &TFormInstall::Timer1Timer);
    connect(&launchTimer_, &QTimer::timeout, this, &TFormInstall::startNextProgram);
    connect(buttonJikkou_, &QPushButton::clicked, this, &TFormInstall::ButtonJikkouClick);

    FormCreate();
}

void TFormInstall::FormCreate()
{
    setupDir_ = QFileInfo(settings_.programPath).absolutePath();
    editDirectory_->setText(setupDir_);
    const std::optional<QString> fault = startUnpacking();
    if (!fault) {
        setMessage(QStringLiteral("セットアップ準備中"));
        return;
    }
    // The box waits for the event loop, so the window is shown behind it.
    const QString text = UnpackError + *fault;
    stopSteps(text);
    QTimer::singleShot(0, this, [this, text] { messages_.show(text, Caption); });
}

// Reads and checks the archive's headers, then starts the archiver on it in the setup
// folder; returns what made it fail.
std::optional<QString> TFormInstall::startUnpacking()
{
    const FolderEntry archive = FolderEntry::find(setupDir_, ArchiveName);
    if (!archive.found())
        return ArchiveName;
    const std::optional<QList<LhaEntry>> entries = LhaArchive::readHeaders(archive.path());
    if (!entries)
        return ArchiveName;
    const QString archiveName = QFileInfo(archive.path()).fileName();
    // The archiver replaces files without asking: an entry must not take the place of a file
    // this program runs or writes.
    const QStringList ownNames = {QFileInfo(settings_.programPath).fileName(), archiveName, NextProgram,
                                  CleanupFile};
    if (const std::optional<QString> refused = ArchiveCheck::refusedEntry(*entries, setupDir_, ownNames))
        return refused;
    const QString archiver = QStandardPaths::findExecutable(ArchiverName, settings_.searchPath);
    if (archiver.isEmpty())
        return ArchiverName;
    entries_ = *entries;
    archiver_.start(archiver, {QStringLiteral("eiq2"), archiveName}, setupDir_);
    return std::nullopt;
}

void TFormInstall::ButtonJikkouClick()
{
    arm();
    setMessage(QStringLiteral("セットアップ開始........."));
}

void TFormInstall::Timer1Timer()
{
    timer1_.stop();
    switch (state_) {
    case SetupState::ReadFolders: PrepareFolders(); break;
    case SetupState::MoveAndRegister:
        if (unpackingDone())
            MoveAndRegister();
        break;
    case SetupState::Finish: finish(); break;
    }
}

void TFormInstall::PrepareFolders()
{
    for (const QString &folder : {folders_.systemDir(), folders_.windowsDir()}) {
        if (!QDir().mkpath(folder)) {
            stopWith(FolderError + folder);
            return;
        }
    }
    state_ = SetupState::MoveAndRegister;
    arm();
    setMessage(QStringLiteral("ファイルコピー中....."));
}

bool TFormInstall::unpackingDone()
{
    switch (archiver_.poll()) {
    case ArchiverRun::State::Running:
        arm();
        return false;
    case ArchiverRun::State::Failed:
        stopWith(UnpackError + ArchiverName);
        return false;
    case ArchiverRun::State::Ended: break;
    }
    std::optional<QString> fault = ArchiveCheck::badlyUnpacked(entries_, setupDir_);
    if (!fault && !FolderEntry::find(setupDir_, FirstUnpackedFile).found())
        fault = FirstUnpackedFile;
    if (fault)
        stopWith(UnpackError + *fault);
    return !fault;
}

void TFormInstall::MoveAndRegister()
{
    for (const QString &name : SystemFiles)
        moveFile(name, folders_.systemDir(), name);
    moveFile(QStringLiteral("COMCTL32.DLL"), folders_.windowsDir(), QStringLiteral("COMCTL32.dll"));
    registerControls();
    copyRegistrar();
    state_ = SetupState::Finish;
    buttonJikkou_->setEnabled(false);
    setMessage(QStringLiteral("ActiveX 登録中....."));
    arm();
}

// A target already installed is kept and the move skipped without a word.
void TFormInstall::moveFile(const QString &name, const QString &folder, const QString &targetName)
{
    const FolderEntry source = FolderEntry::find(setupDir_, name);
    if (FolderEntry::find(folder, targetName).result() != FolderEntry::Result::Missing)
        return;
    if (!source.found() || FileMove::move(source.path(), joinPath(folder, targetName)) == FileMove::Result::Failed)
        failures_.append(MoveError + name);
}

void TFormInstall::registerControls()
{
    QStringList paths;
    QStringList names;
    for (const QString &name : Controls) {
        const FolderEntry control = FolderEntry::find(folders_.systemDir(), name);
        if (control.found() && QFileInfo(control.path()).isFile()) {
            paths.append(control.path());
            names.append(name);
        } else {
            failures_.append(RegisterError + name);
        }
    }
    if (!paths.isEmpty() && !RegisteredList(folders_.registeredList()).add(paths)) {
        for (const QString &name : names)
            failures_.append(RegisterError + name);
    }
}

// The registrar's copy beside it; an nreg.dll already there counts when it holds the same bytes.
void TFormInstall::copyRegistrar()
{
    const FolderEntry registrar = FolderEntry::find(setupDir_, QStringLiteral("regsvr32.exe"));
    if (!registrar.found())
        return;
    const FolderEntry copy = FolderEntry::find(setupDir_, QStringLiteral("nreg.dll"));
    const std::optional<QByteArray> bytes = regularFileBytes(registrar.path());
    const bool copied = bytes
                        && (copy.result() == FolderEntry::Result::Missing
                                ? writeAtomically(copy.path(), *bytes, ReadableByAll)
                                : copy.found() && regularFileBytes(copy.path()) == bytes);
    if (!copied)
        failures_.append(QStringLiteral("コピーエラー : nreg.dll"));
}

void TFormInstall::finish()
{
    setMessage(QStringLiteral("セットアップ実行中... "));
    if (!writeAtomically(joinPath(setupDir_, CleanupFile), CleanupScript::contents(setupDir_), ReadableByAll))
        failures_.append(QStringLiteral("書込エラー : tmp.sh"));
    messages_.show((QStringList{QStringLiteral("セットアップ実行中 : ")} + failures_).join(u'\n'), Caption);
    launchTimer_.start(settings_.launchDelay);
}

void TFormInstall::startNextProgram()
{
    const FolderEntry program = FolderEntry::find(setupDir_, NextProgram);
    const QFileInfo info(program.path());
    if (!program.found() || !info.isFile() || !info.isExecutable()
        || !QProcess::startDetached(program.path(), {}, setupDir_))
        messages_.show(StartError + program.path(), Caption);
    close();
}

void TFormInstall::arm() { timer1_.start(settings_.stepInterval); }

void TFormInstall::setMessage(const QString &text)
{
    labelMsg_->setText(text);
    emit messageShown(text);
}

void TFormInstall::stopSteps(const QString &text)
{
    timer1_.stop();
    buttonJikkou_->setEnabled(false);
    setMessage(text);
}

void TFormInstall::stopWith(const QString &text)
{
    stopSteps(text);
    messages_.show(text, Caption);
}

void TFormInstall::closeEvent(QCloseEvent *event)
{
    archiver_.stop();
    timer1_.stop();
    launchTimer_.stop();
    event->accept();
    emit closed();
}

} // namespace setup
