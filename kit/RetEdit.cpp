#include "kit/RetEdit.h"

#include <QKeyEvent>
#include <QString>
#include <optional>

namespace kit {
namespace {

constexpr QChar kEnter = QChar(13);

// The character a key press types, as the original platform delivers it: Return and keypad
// Enter type character 13 with or without Shift but none with Ctrl, Alt or Meta; any other key
// types its one-character text (a Ctrl+M that types character 13 is Enter too). Keys that type
// nothing, or more than one unit, pass to the edit untouched.
std::optional<QChar> typedCharacter(const QKeyEvent &event)
{
    if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) {
        const auto chords = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
        if (event.modifiers() & chords)
            return std::nullopt;
        return kEnter;
    }
    const QString text = event.text();
    if (text.size() != 1)
        return std::nullopt;
    return text.front();
}

} // namespace

TRetEdit::TRetEdit(QWidget *parent) : QLineEdit(parent) {}

void TRetEdit::keyPressEvent(QKeyEvent *event)
{
    const std::optional<QChar> typed = typedCharacter(*event);
    if (!typed) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    QChar key = *typed;
    if (OnKeyPress)
        OnKeyPress(this, key);

    if (returnNext_ && key == kEnter) {
        // Consumed, so neither the edit's own Enter handling nor a dialog's default button
        // sees it. An edit that is a window of its own has no next control and keeps the focus.
        focusNextChild();
        event->accept();
    } else if (key.isNull()) {
        event->accept();
    } else if (key == *typed) {
        QLineEdit::keyPressEvent(event);
    } else {
        // An unknown key code, so the edit acts on the new character and not on the key that
        // was pressed.
        QKeyEvent replaced(event->type(), Qt::Key_unknown, event->modifiers(), QString(key),
                           event->isAutoRepeat());
        QLineEdit::keyPressEvent(&replaced);
        event->setAccepted(replaced.isAccepted());
    }
}

} // namespace kit
