/*
 * Maps the program's button and icon choices onto QMessageBox, and maps the pressed button back to
 * the ID results, so MessageService::show returns the same numbers whether a box ran or an
 * installed answerer replied. showError goes through show with the application name as caption and
 * the error icon. While an ErrorsShownOnce has emplaced the set in errorsShown_, each error text
 * passes once and repeats are dropped. errorBox wraps showError as an ErrorReport that holds the
 * service by reference, so the service must outlive every report made from it.
 */
#include "platform/ui/MessageBox.h"

#include "platform/ui/Guard.h"

#include <QApplication>
#include <QMessageBox>

namespace ui {
namespace {

QMessageBox::StandardButtons standardButtons(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok: return QMessageBox::Ok;
    case Buttons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case Buttons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Buttons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    case Buttons::AbortRetryIgnore: return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon standardIcon(Icon icon)
{
    switch (icon) {
    case Icon::None: return QMessageBox::NoIcon;
    case Icon::Information: return QMessageBox::Information;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Error: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// Any button value not listed here reads as IDCANCEL.
int resultOf(int button)
{
    switch (button) {
    case QMessageBox::Ok: return IDOK;
    case QMessageBox::Cancel: return IDCANCEL;
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    case QMessageBox::Retry: return IDRETRY;
    case QMessageBox::Abort: return IDABORT;
    case QMessageBox::Ignore: return IDIGNORE;
    default: return IDCANCEL;
    }
}

} // namespace

int MessageService::show(const Message &message, QWidget *parent)
{
    // With an answerer installed no box is built, and the answerer's int is returned unchanged as
    // the result.
    if (answerer_)
        return answerer_(message);
    QMessageBox box(standardIcon(message.icon),
                    message.caption.isEmpty() ? QApplication::applicationName() : message.caption,
                    message.text, standardButtons(message.buttons), parent);
    return resultOf(box.exec());
}

int MessageService::show(const QString &text, const QString &caption, Buttons buttons, Icon icon,
                         QWidget *parent)
{
    return show(Message{text, caption, buttons, icon}, parent);
}

void MessageService::showError(const QString &text, QWidget *parent)
{
    // Without a live ErrorsShownOnce the optional is empty and every call shows its box. With one,
    // a text is recorded before its box shows, so an identical second call returns at once.
    if (errorsShown_) {
        if (errorsShown_->contains(text))
            return;
        errorsShown_->insert(text);
    }
    show(Message{text, QApplication::applicationName(), Buttons::Ok, Icon::Error}, parent);
}

ErrorsShownOnce::ErrorsShownOnce(MessageService &messages) : messages_(messages)
{
    // emplace starts an empty set, and the destructor's reset forgets every recorded text.
    messages_.errorsShown_.emplace();
}

ErrorsShownOnce::~ErrorsShownOnce() { messages_.errorsShown_.reset(); }

ErrorReport errorBox(MessageService &messages)
{
    // The lambda captures the service by reference, so the report is only usable while that
    // service lives.
    return [&messages](const QString &message) { messages.showError(message); };
}

} // namespace ui
