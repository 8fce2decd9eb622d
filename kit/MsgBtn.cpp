/*
 * Turns a click into an optional question through the message service, then dispatches: OnClick
 * first, then the handler chosen by the answer. Click is connected in the constructor, so every
 * click runs this path.
 */
#include "kit/MsgBtn.h"

namespace kit {
namespace {

// The title and icon a box of each kind has; a custom box bears the program's name.
ui::Message questionOf(TMsgDlgType type)
{
    switch (type) {
    // Each kind of box gets its own title and icon; mtCustom returns an empty Message, leaving
    // both to the service.
    case TMsgDlgType::mtWarning: return {{}, QStringLiteral("警告"), {}, ui::Icon::Warning};
    case TMsgDlgType::mtError: return {{}, QStringLiteral("エラー"), {}, ui::Icon::Error};
    case TMsgDlgType::mtInformation: return {{}, QStringLiteral("情報"), {}, ui::Icon::Information};
    case TMsgDlgType::mtConfirmation: return {{}, QStringLiteral("確認"), {}, ui::Icon::Question};
    case TMsgDlgType::mtCustom: return {};
    }
    // Reached only for a value outside the enumerators.
    return {};
}

} // namespace

TMsgBitBtn::TMsgBitBtn(ui::MessageService &messages, QWidget *parent)
    : QPushButton(parent), messages_(messages)
{
    connect(this, &QAbstractButton::clicked, this, &TMsgBitBtn::Click);
}

void TMsgBitBtn::Click()
{
    // With no question, the answer is mrNone, and answerEvent finds no event for it.
    const int answer = displayMsg_.isEmpty() ? ui::mrNone : ask();
    if (OnClick)
        OnClick(this);
    // An event is raised only when the answer maps to a handler and that handler has been set.
    if (const NotifyEvent *event = answerEvent(answer); event && *event)
        (*event)(this);
}

int TMsgBitBtn::ask()
{
    ui::Message question = questionOf(msgDlgType_);
    // Text and buttons overwrite the kind's template; window() makes the box belong to the
    // button's window.
    question.text = displayMsg_;
    question.buttons = visibleButtons_;
    return messages_.show(question, window());
}

const TMsgBitBtn::NotifyEvent *TMsgBitBtn::answerEvent(int answer) const
{
    switch (answer) {
    case ui::mrOk: return &OnOkClick;
    case ui::mrCancel: return &OnCancelClick;
    case ui::mrAbort: return &OnAbortClick;
    case ui::mrRetry: return &OnRetryClick;
    case ui::mrIgnore: return &OnIgnoreClick;
    case ui::mrYes: return &OnYesClick;
    case ui::mrNo: return &OnNoClick;
    // Listed apart from the ui answers because mrAll is the kit's own constant.
    case mrAll: return &OnAllClick;
    default: return nullptr;
    }
}

} // namespace kit
