#pragma once
// Modal message boxes of the program, as one service that windows are handed.
// Tests install an answerer, so no box ever blocks a test.

#include <QSet>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace ui {

// Results as the original's message boxes return them.
enum MessageResult : int {
    IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7,
    mrNone = 0, mrOk = IDOK, mrCancel = IDCANCEL, mrAbort = IDABORT, mrRetry = IDRETRY,
    mrIgnore = IDIGNORE, mrYes = IDYES, mrNo = IDNO,
};

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class Icon { None, Information, Warning, Error, Question };

struct Message {
    QString text;
    QString caption;
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
};

class MessageService final {
public:
    using Answerer = std::function<int(const Message &)>;

    // Shows the box modally (or asks the answerer) and returns the button pressed.
    int show(const Message &message, QWidget *parent = nullptr);
    int show(const QString &text, const QString &caption = {}, Buttons buttons = Buttons::Ok,
             Icon icon = Icon::None, QWidget *parent = nullptr);

    // The standard error box, as the default exception display shows it; while an
    // ErrorsShownOnce holds the service, a text it has shown already is not shown again.
    void showError(const QString &text, QWidget *parent = nullptr);

    void setAnswerer(Answerer answerer) { answerer_ = std::move(answerer); }

private:
    friend class ErrorsShownOnce;

    Answerer answerer_;
    std::optional<QSet<QString>> errorsShown_;
};

// For its life, the service's standard error box shows each text once: steps that all fail for
// one cause (a data file that cannot be opened) report that cause once.
class ErrorsShownOnce final {
public:
    explicit ErrorsShownOnce(MessageService &messages);
    ~ErrorsShownOnce();
    ErrorsShownOnce(const ErrorsShownOnce &) = delete;
    ErrorsShownOnce &operator=(const ErrorsShownOnce &) = delete;

private:
    MessageService &messages_;
};

} // namespace ui
