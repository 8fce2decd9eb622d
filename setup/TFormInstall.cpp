/*
 * Runs the setup as a chain of steps, one per tick of a single-shot timer, so the window never
 * blocks. The constructor builds the fixed-size window and starts the unpacking. The run button
 * arms the timer, and Timer1Timer runs the step that state_ names: first the folders are made,
 * then each tick polls the unpacking until it is done, then files are moved and controls
 * registered, then the clean-up script is written and a delayed timer starts the next program and
 * closes the window. A failed folder or unpacking stops the chain; later failures only collect in
 * failures_ for the final box.
 */
#include "setup/TFormInstall.h"

#include "platform/ui/MessageBox.h"
#include "setup/AtomicFile.h"
#include "setup/CleanupScript.h"
#include "setup/FileMove.h"
#include "setup/FolderEntry.h"
#include "setup/RegisteredList.h"
#include "setup/RegularFile.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace setup {
namespace {

const QString Caption = QStringLiteral("Lumadex   Ver 1.00   セットアップ");
const QString NextProgram = QStringLiteral("dravik.exe");
const QString CleanupFile = QStringLiteral("tmp.sh");
// The files moved into the system folder; COMCTL32.DLL is moved on its own into the windows
// folder.
const QStringList SystemFiles = {
    "nmocod.dll", "nmorenu.dll", "nmsckn.dll", "nmw3vwn.dll", "olepro32.dll",
    "ctl3d32.dll", "msvcrt40.dll", "httpct.ocx", "html.ocx",
};
// The three of SystemFiles that are also added to the registered list.
const QStringList Controls = {"nmocod.dll", "httpct.ocx", "html.ocx"};

const QString UnpackError = QStringLiteral("展開エラー : ");
const QString FolderError = QStringLiteral("フォルダ作成エラー : ");
const QString MoveError = QStringLiteral("移動エラー : ");
const QString RegisterError = QStringLiteral("登録エラー : ");
const QString StartError = QStringLiteral("起動エラー : ");

constexpr mode_t ReadableByAll = 0644;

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

} // namespace

InstallSettings InstallSettings::fromEnvironment(const QString &programPath)
{
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    InstallSettings settings;
    settings.programPath = programPath;
    settings.prefix = InstallFolders::prefixFrom(environment);
    // Empty parts are dropped: a PATH of /usr/bin::/bin gives two folders, and no PATH gives none.
    settings.searchPath = environment.value(QStringLiteral("PATH")).split(u':', Qt::SkipEmptyParts);
    return settings;
}

TFormInstall::TFormInstall(InstallSettings settings, ui::MessageService &messages, QWidget *parent)
    : QWidget(parent), settings_(std::move(settings)), messages_(messages), folders_(settings_.prefix),
      unpacking_(settings_.archiverBound)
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
    // The setup's own program, the next program and the clean-up script, none of which an archive
    // entry may replace.
    const QStringList ownNames = {QFileInfo(settings_.programPath).fileName(), NextProgram, CleanupFile};
    if (unpacking_.start(setupDir_, ownNames, settings_.searchPath)) {
        setMessage(QStringLiteral("セットアップ準備中"));
        return;
    }
    // The box waits for the event loop, so the window is shown behind it.
    const QString line = UnpackError + unpacking_.failure().name;
    stopSteps(line);
    const QString text = withReason(line, unpacking_.failure().reason);
    QTimer::singleShot(0, this, [this, text] { messages_.show(text, Caption); });
}

void TFormInstall::ButtonJikkouClick()
{
    // The first tick comes one step interval later and, with state_ still ReadFolders, makes the
    // folders.
    arm();
    setMessage(QStringLiteral("セットアップ開始........."));
}

void TFormInstall::Timer1Timer()
{
    // The timer is single-shot and each step arms it again itself, so a step that stops the chain
    // leaves it stopped.
    timer1_.stop();
    switch (state_) {
    case SetupState::ReadFolders: PrepareFolders(); break;
    case SetupState::MoveAndRegister:
        // While the archiver runs, unpackingDone re-arms the timer, and the same state is tried
        // again on the next tick.
        if (unpackingDone())
            MoveAndRegister();
        break;
    case SetupState::Finish: finish(); break;
    }
}

void TFormInstall::PrepareFolders()
{
    // A folder that cannot be made stops the chain, since the moves below need both folders.
    for (const QString &folder : {folders_.systemDir(), folders_.windowsDir()}) {
        if (const std::optional<Reason> reason = makeFolder(folder)) {
            stopWith(FolderError + folder, *reason);
            return;
        }
    }
    state_ = SetupState::MoveAndRegister;
    arm();
    setMessage(QStringLiteral("ファイルコピー中....."));
}

bool TFormInstall::unpackingDone()
{
    switch (unpacking_.poll()) {
    // Still running: the next tick polls again after one step interval.
    case Unpacking::State::Running: arm(); return false;
    case Unpacking::State::Failed:
        stopWith(UnpackError + unpacking_.failure().name, unpacking_.failure().reason);
        return false;
    case Unpacking::State::Done: return true;
    }
    return false;
}

void TFormInstall::MoveAndRegister()
{
    for (const QString &name : SystemFiles)
        moveFile(name, folders_.systemDir(), name);
    moveFile(QStringLiteral("COMCTL32.DLL"), folders_.windowsDir(), QStringLiteral("COMCTL32.dll"));
    registerControls();
    if (const std::optional<Reason> reason = copyRegistrar())
        addFailure(QStringLiteral("コピーエラー : nreg.dll"), *reason);
    state_ = SetupState::Finish;
    buttonJikkou_->setEnabled(false);
    setMessage(QStringLiteral("ActiveX 登録中....."));
    arm();
}

// A target already installed is kept and the move skipped without a word.
void TFormInstall::moveFile(const QString &name, const QString &folder, const QString &targetName)
{
    const FolderEntry source = FolderEntry::find(setupDir_, name);
    // Any lookup result other than Missing skips the move, an error included. It is checked before
    // the source, so a missing source whose target exists costs no failure.
    if (FolderEntry::find(folder, targetName).result() != FolderEntry::Result::Missing)
        return;
    if (const std::optional<Reason> reason = source.failure()) {
        addFailure(MoveError + name, *reason);
        return;
    }
    const FileMove::Outcome moved = FileMove::move(source.path(), joinPath(folder, targetName));
    if (moved.result == FileMove::Result::Failed)
        addFailure(MoveError + name, moved.reason);
}

void TFormInstall::registerControls()
{
    QStringList paths;
    QStringList names;
    for (const QString &name : Controls) {
        const FolderEntry control = FolderEntry::find(folders_.systemDir(), name);
        if (const std::optional<Reason> reason = control.failure()) {
            addFailure(RegisterError + name, *reason);
        } else if (!QFileInfo(control.path()).isFile()) {
            addFailure(RegisterError + name, Reason::NotRegularFile);
        } else {
            paths.append(control.path());
            names.append(name);
        }
    }
    // When every control failed there is nothing to write, and the list file is left alone.
    if (paths.isEmpty())
        return;
    // One write covers every control that was found, so a failed write reports each of them with
    // the same reason. With nmocod.dll missing, two paths are written and one failure is kept.
    if (const std::optional<Reason> reason = RegisteredList(folders_.registeredList()).add(paths)) {
        for (const QString &name : names)
            addFailure(RegisterError + name, *reason);
    }
}

// The registrar's copy beside it; an nreg.dll already there counts when it holds the same
// bytes. Why it was not copied, or nothing.
std::optional<Reason> TFormInstall::copyRegistrar()
{
    const FolderEntry registrar = FolderEntry::find(setupDir_, QStringLiteral("regsvr32.exe"));
    // A setup folder without a registrar is not a failure; nothing is copied.
    if (!registrar.found())
        return std::nullopt;
    RegularFile source(registrar.nativePath(), RegularFile::Links::Refuse);
    const std::optional<QByteArray> bytes = source.readAll();
    if (!bytes)
        return source.failure();
    const FolderEntry copy = FolderEntry::find(setupDir_, QStringLiteral("nreg.dll"));
    if (copy.result() == FolderEntry::Result::Missing)
        return writeAtomically(copy.path(), *bytes, ReadableByAll);
    if (const std::optional<Reason> reason = copy.failure())
        return reason;
    // A copy that cannot be read compares unequal to the bytes, so it also gives OtherContents.
    return RegularFile(copy.nativePath(), RegularFile::Links::Refuse).readAll() == bytes
               ? std::nullopt
               : std::optional(Reason::OtherContents);
}

void TFormInstall::finish()
{
    // The script is written beside the program before the box is shown, so its failure joins the
    // others there.
    setMessage(QStringLiteral("セットアップ実行中... "));
    if (const std::optional<Reason> reason =
            writeAtomically(joinPath(setupDir_, CleanupFile), CleanupScript::contents(setupDir_), ReadableByAll))
        addFailure(QStringLiteral("書込エラー : tmp.sh"), *reason);
    // The box lists the collected failures, one per line, under its first line; with none it shows
    // that line alone.
    messages_.show((QStringList{QStringLiteral("セットアップ実行中 : ")} + failures_).join(u'\n'), Caption);
    // The next program starts only after the launch delay, counted from when show returns.
    launchTimer_.start(settings_.launchDelay);
}

void TFormInstall::startNextProgram()
{
    const FolderEntry program = FolderEntry::find(setupDir_, NextProgram);
    if (const std::optional<Reason> reason = launch(program))
        messages_.show(withReason(StartError + program.path(), *reason), Caption);
    // The window closes whether or not the program started.
    close();
}

// Starts the next program; why it did not start, or nothing.
std::optional<Reason> TFormInstall::launch(const FolderEntry &program) const
{
    const QFileInfo info(program.path());
    // The lookup's own failure comes first; otherwise the file checks below would report a missing
    // file as not a regular file.
    if (const std::optional<Reason> reason = program.failure())
        return reason;
    if (!info.isFile())
        return Reason::NotRegularFile;
    if (!info.isExecutable())
        return Reason::NotExecutable;
    // The program runs detached, with the setup folder as its working directory, so it outlives
    // this window.
    if (!QProcess::startDetached(program.path(), {}, setupDir_))
        return Reason::NotStarted;
    return std::nullopt;
}

void TFormInstall::arm() { timer1_.start(settings_.stepInterval); }

void TFormInstall::setMessage(const QString &text)
{
    labelMsg_->setText(text);
    emit messageShown(text);
}

// The label shows the failed step's line; its box adds the reason.
void TFormInstall::stopSteps(const QString &line)
{
    // With the timer stopped and the button disabled, the window shows the failed step and offers
    // no way to resume.
    timer1_.stop();
    buttonJikkou_->setEnabled(false);
    setMessage(line);
}

void TFormInstall::stopWith(const QString &line, Reason reason)
{
    stopSteps(line);
    messages_.show(withReason(line, reason), Caption);
}

void TFormInstall::addFailure(const QString &line, Reason reason) { failures_.append(withReason(line, reason)); }

void TFormInstall::closeEvent(QCloseEvent *event)
{
    // Stopping the archiver and both timers keeps any step or launch from running after the window
    // is gone.
    unpacking_.stop();
    timer1_.stop();
    launchTimer_.stop();
    event->accept();
    emit closed();
}

} // namespace setup
