#pragma once
// The diagnostic page "HTTP": the seven HTTP client controls of the fetch channels (0 the
// single fetch, 1..6 the crawler's), their address boxes and the source view.

#include <QWidget>
#include <array>

class QLineEdit;
class QPlainTextEdit;

namespace http {
class HttpControl;
}

class HttpPage final : public QWidget {
public:
    static constexpr int kChannels = 7;
    // The longest line the source view lays out as one: a page of one endless line would take
    // the text view minutes, so a longer line is shown in pieces of this length.
    static constexpr qsizetype kShownLineLength = 4096;

    explicit HttpPage(QWidget *parent = nullptr);

    // Channel n's control (HTTP0..HTTP6) and address box (EditHttpURL, EditHttp1..EditHttp6).
    http::HttpControl &HTTP(int channel) const { return *controls_.at(size_t(channel)); }
    QLineEdit &EditHttp(int channel) const { return *edits_.at(size_t(channel)); }
    const std::array<http::HttpControl *, kChannels> &controls() const { return controls_; }
    // MemoSrc := the lines, each longer one in pieces of kShownLineLength.
    void ShowSource(const QStringList &lines);

    QPlainTextEdit *MemoSrc;

private:
    std::array<http::HttpControl *, kChannels> controls_{};
    std::array<QLineEdit *, kChannels> edits_{};
};
