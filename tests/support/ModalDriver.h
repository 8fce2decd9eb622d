#pragma once
// Answers the modal windows a test opens: each window that shows is handed to the next queued
// answer, which closes it. A window shown with no answer left fails the test and is cancelled.

#include <QTimer>
#include <deque>
#include <functional>

class QDialog;

namespace support {

class ModalDriver final {
public:
    using Answer = std::function<void(QDialog &shown)>;

    ModalDriver();

    void queue(Answer answer) { answers_.push_back(std::move(answer)); }
    int shown() const { return shown_; }
    bool allAnswered() const { return answers_.empty(); }

private:
    void look();

    QTimer poll_;
    std::deque<Answer> answers_;
    int shown_ = 0;
};

} // namespace support
