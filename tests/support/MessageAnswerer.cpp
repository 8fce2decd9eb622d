/*
 * Installs an answerer on a MessageService that records every message and answers from a
 * first-in-first-out queue, then with a default. The destructor removes it again.
 */
#include "tests/support/MessageAnswerer.h"

#include <QStringList>

namespace support {

MessageAnswerer::MessageAnswerer(ui::MessageService &service, int defaultAnswer)
    : service_(service), defaultAnswer_(defaultAnswer)
{
    // The lambda captures this, which is why the destructor clears the answerer.
    service_.setAnswerer([this](const ui::Message &message) {
        asked_.append(message);
        if (answers_.empty())
            return defaultAnswer_;
        const int answer = answers_.front();
        answers_.pop_front();
        return answer;
    });
}

MessageAnswerer::~MessageAnswerer() { service_.setAnswerer({}); }

QStringList MessageAnswerer::texts() const
{
    QStringList result;
    for (const ui::Message &message : asked_)
        result << message.text;
    return result;
}

} // namespace support
