#pragma once
// The whole program started as on a first run: a new data folder of its own and no settings
// file, every message box answered OK and its text kept.

#include "app/Lumadex.h"
#include "platform/settings/IniFile.h"
#include "platform/ui/MessageBox.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

namespace bench {

class FreshProgram final {
public:
    FreshProgram()
    {
        messages_.setAnswerer([this](const ui::Message &message) {
            asked_ << message.text;
            return int(ui::IDOK);
        });
        QFile::remove(settings::IniFile::defaultPath());
        program_.emplace(messages_, data_.path());
    }

    LumadexMain &program() { return *program_; }
    // The texts of the message boxes shown so far.
    const QStringList &asked() const { return asked_; }

private:
    ui::MessageService messages_;
    QStringList asked_;
    QTemporaryDir data_;
    std::optional<LumadexMain> program_;
};

} // namespace bench
