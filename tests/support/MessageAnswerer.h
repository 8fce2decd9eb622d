#pragma once
// Answers the program's message boxes in tests and records what was asked.

#include "platform/ui/MessageBox.h"

#include <QList>
#include <deque>

namespace support {

class MessageAnswerer final {
public:
    // Installs itself on the service; every box is answered with the queued
    // answers in turn, then with the default answer.
    explicit MessageAnswerer(ui::MessageService &service, int defaultAnswer = ui::IDOK);
    ~MessageAnswerer();

    void queue(int answer) { answers_.push_back(answer); }
    const QList<ui::Message> &asked() const { return asked_; }
    QStringList texts() const;
    void clear() { asked_.clear(); }

private:
    ui::MessageService &service_;
    int defaultAnswer_;
    std::deque<int> answers_;
    QList<ui::Message> asked_;
};

} // namespace support
