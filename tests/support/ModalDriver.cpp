/*
 * Polls every millisecond for an active modal QDialog and hands it to the next queued answer. The
 * test fails when no answer is left or when an answer leaves the dialog open.
 */
#include "tests/support/ModalDriver.h"

#include <QApplication>
#include <QDialog>
#include <gtest/gtest.h>

namespace support {

ModalDriver::ModalDriver()
{
    // The timer also fires inside a dialog's own event loop, so answers arrive while exec blocks
    // the test.
    poll_.setInterval(1);
    QObject::connect(&poll_, &QTimer::timeout, [this] { look(); });
    poll_.start();
}

// An answer closes its window, which leaves the modal stack at once.
void ModalDriver::look()
{
    auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    if (!dialog)
        return;
    // Every dialog seen is counted, including one that finds no answer left.
    ++shown_;
    if (answers_.empty()) {
        ADD_FAILURE() << "unexpected window " << dialog->objectName().toStdString();
        dialog->reject();
        return;
    }
    const Answer answer = std::move(answers_.front());
    answers_.pop_front();
    answer(*dialog);
    if (dialog->isVisible()) {
        ADD_FAILURE() << "the answer left " << dialog->objectName().toStdString() << " open";
        // Rejecting the dialog keeps the next poll from handing the same one to another answer.
        dialog->reject();
    }
}

} // namespace support
