#pragma once
// The thumbnail grid's settings window (TFormSetteiMulti): cell size, the width-to-height
// offset, title height, rows, columns and whether titles show. The settings are stored when it
// closes and reach the grid only when "再表示(&R)" lays it out.

#include "viewers/GridLayout.h"

#include <QWidget>

class QCheckBox;
class QCloseEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace core {
class Log;
}
namespace ui {
class MessageService;
}

namespace viewers {

class TFormMulti;

class TFormSetteiMulti final : public QWidget {
public:
    // Attaches itself to multi's settings command; multi must outlive it.
    TFormSetteiMulti(TFormMulti &multi, core::Log &log, ui::MessageService &messages);

    QScrollBar *const ScrollSize;
    QScrollBar *const ScrollHiritsu;
    QScrollBar *const ScrollTitle;
    QLabel *const LabelSize;
    QLabel *const LabelHiritsu;
    QLabel *const LabelTitle;
    QCheckBox *const CheckTitle;
    QLineEdit *const EditGyou;
    QLineEdit *const EditRetsu;
    QPushButton *const Button1;
    QPushButton *const BitBtnShuuryou;

    GridSettings Settings() const;
    void ShowScrollValues();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();
    void FormClose();
    void Button1Click();

    TFormMulti &multi_;
    core::Log &log_;
    ui::MessageService &messages_;
};

} // namespace viewers
