#pragma once
// The numbered panels of a status bar, as texts only, for code that reports progress without
// knowing the window that shows it.

#include <QString>

namespace core {

class StatusPanels {
public:
    virtual ~StatusPanels() = default;
    virtual void setText(int panel, const QString &text) = 0;
};

} // namespace core
