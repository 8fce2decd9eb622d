#pragma once
// kit: the control-array kit and its two small controls, the Enter-to-next edit and the
// confirming button. Widgets over Qt and the message service of platform/ui only.

#include <QChar>
#include <QLineEdit>
#include <functional>

class QKeyEvent;

namespace kit {

// A one-line edit in which Enter moves the focus to the next control of its window, as Tab
// does, so a row of keyword edits can be filled in without the mouse.
class TRetEdit final : public QLineEdit {
    Q_OBJECT

public:
    // Key is the typed character; the handler may change it, or drop it by making it
    // character 0.
    using KeyPressEvent = std::function<void(QObject *Sender, QChar &Key)>;

    explicit TRetEdit(QWidget *parent = nullptr);

    bool returnNext() const { return returnNext_; }
    void setReturnNext(bool returnNext) { returnNext_ = returnNext; }

    // Sees each typed character before the edit acts on it.
    KeyPressEvent OnKeyPress;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool returnNext_ = true;
};

} // namespace kit
