#pragma once
// The kit's confirming button: the delete buttons of the program's windows act only after the
// user has confirmed in a message box.

#include "platform/ui/MessageBox.h"

#include <QPushButton>
#include <QString>
#include <functional>

namespace kit {

// Kind of the question box: it decides the box's icon and title.
enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// The answer of an All button. The service shows no such button, but an answer is told by its
// original number, so 8 still raises OnAllClick.
inline constexpr int mrAll = 8;

// A button that, when clicked, asks DisplayMsg through the message service and then raises
// the event named after the answer. With an empty DisplayMsg nothing is asked and no answer
// event is raised.
class TMsgBitBtn final : public QPushButton {
    Q_OBJECT

public:
    using NotifyEvent = std::function<void(QObject *Sender)>;

    // The service must outlive the button.
    explicit TMsgBitBtn(ui::MessageService &messages, QWidget *parent = nullptr);

    const QString &displayMsg() const { return displayMsg_; }
    void setDisplayMsg(const QString &displayMsg) { displayMsg_ = displayMsg; }

    TMsgDlgType msgDlgType() const { return msgDlgType_; }
    void setMsgDlgType(TMsgDlgType msgDlgType) { msgDlgType_ = msgDlgType; }

    ui::Buttons visibleButtons() const { return visibleButtons_; }
    void setVisibleButtons(ui::Buttons visibleButtons) { visibleButtons_ = visibleButtons; }

    // Raised after the question whatever the answer, before the answer's event. Use it rather
    // than clicked(), which comes before the question.
    NotifyEvent OnClick;

    NotifyEvent OnAbortClick;
    NotifyEvent OnAllClick;
    NotifyEvent OnCancelClick;
    NotifyEvent OnIgnoreClick;
    NotifyEvent OnNoClick;
    NotifyEvent OnOkClick;
    NotifyEvent OnRetryClick;
    NotifyEvent OnYesClick;

private:
    void Click();
    int ask();
    const NotifyEvent *answerEvent(int answer) const;

    ui::MessageService &messages_;
    QString displayMsg_;
    TMsgDlgType msgDlgType_ = TMsgDlgType::mtConfirmation;
    ui::Buttons visibleButtons_ = ui::Buttons::OkCancel;
};

} // namespace kit
