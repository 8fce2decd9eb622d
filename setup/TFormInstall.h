#pragma once
// Brannock's window: it unpacks the shipped archive into the setup folder, moves the runtime
// files under the install prefix, registers the controls, leaves a clean-up script and
// starts the next setup program. Each step runs on a tick of one timer; nothing blocks.

#include "setup/InstallFolders.h"
#include "setup/Unpacking.h"

#include <QTimer>
#include <QWidget>
#include <chrono>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ui { class MessageService; }

namespace setup {

class FolderEntry;

struct InstallSettings {
    QString programPath;     // Brannock's own path; its folder is the setup folder
    QString prefix;
    QStringList searchPath;  // where "lha" is looked for
    std::chrono::milliseconds stepInterval{200};
    std::chrono::milliseconds archiverBound{60000};
    std::chrono::milliseconds launchDelay{3000};

    static InstallSettings fromEnvironment(const QString &programPath);
};

class TFormInstall final : public QWidget {
    Q_OBJECT

public:
    TFormInstall(InstallSettings settings, ui::MessageService &messages, QWidget *parent = nullptr);

signals:
    void messageShown(const QString &text);
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    enum class SetupState { ReadFolders, MoveAndRegister, Finish };

    void FormCreate();
    void ButtonJikkouClick();
    void Timer1Timer();
    void PrepareFolders();
    void MoveAndRegister();
    void finish();
    void startNextProgram();

    bool unpackingDone();
    void moveFile(const QString &name, const QString &folder, const QString &targetName);
    void registerControls();
    std::optional<Reason> copyRegistrar();
    std::optional<Reason> launch(const FolderEntry &program) const;

    void arm();
    void setMessage(const QString &text);
    void stopSteps(const QString &line);
    void stopWith(const QString &line, Reason reason);
    void addFailure(const QString &line, Reason reason);

    InstallSettings settings_;
    ui::MessageService &messages_;
    InstallFolders folders_;
    QString setupDir_;
    SetupState state_ = SetupState::ReadFolders;
    QStringList failures_;
    Unpacking unpacking_;
    QTimer timer1_;
    QTimer launchTimer_;

    QLabel *labelMsg_;
    QLineEdit *editDirectory_;
    QPushButton *buttonJikkou_;
};

} // namespace setup
