#pragma once
// The program's help: its pages in the data folder, opened in the desktop's viewer, or on the
// program's own web view when the desktop has none. A missing page is reported on the error
// log only.

#include <QString>
#include <QUrl>

#include <functional>

namespace core {
class Log;
}

class ProgramHelp final {
public:
    // Starts the desktop's viewer on a file address; false when it does not start.
    using Opener = std::function<bool(const QUrl &)>;
    // Shows a file address on the program's own web view.
    using OwnView = std::function<void(const QUrl &)>;

    ProgramHelp(core::Log &log, QString dataFolder);

    // "目次(&C)": the contents page.
    void Contents1Click();
    // "ｷｰﾜｰﾄﾞ検索(&K)": the page of keywords.
    void K1Click();

    void setOpener(Opener opener) { opener_ = std::move(opener); }
    void setOwnView(OwnView view) { ownView_ = std::move(view); }

private:
    void open(const QString &page);

    core::Log &log_;
    QString dataFolder_;
    Opener opener_;
    OwnView ownView_;
};
