#pragma once
// The password prompt "パスワード入力": a modal window that only hands back what was typed. It
// holds no expected password or digest, and the typed text goes nowhere else (no log, status
// line or setting). A new prompt is made for each password asked; its place is stored when it
// closes.

#include "database/pages/PlacedDialog.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace database {

class TFormPassword final : public PlacedDialog {
public:
    // The prompt at its stored place (design place by default), the entry focused. The typed
    // text stays in the entry from one showing to the next.
    explicit TFormPassword(QWidget *parent = nullptr);

    QString Password() const;
    // After a refused password: the status line says so, for the next showing.
    void ShowRefused();
    QString StatusText() const;

    QLabel *Label1;
    QLineEdit *EditPassword;
    QPushButton *BitBtnShuuryou;
    QPushButton *Button1;
    QStatusBar *StatusBar1;
};

} // namespace database
