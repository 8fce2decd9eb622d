#pragma once
// The search page's two small windows: the field chooser "検索項目選択", a modal list of the
// open record table's user fields whose place is stored, and "検索実行中", shown while a
// search runs.

#include "database/pages/PlacedDialog.h"

#include <QWidget>

class QListWidget;
class QPushButton;

namespace database {

class TFormPopJouken final : public PlacedDialog {
public:
    explicit TFormPopJouken(QWidget *parent = nullptr);

    QListWidget *ListBox;
    QPushButton *Button1;
    QPushButton *BitBtn1;

protected:
    // Enter in the list confirms; Escape cancels as in any dialog.
    void keyPressEvent(QKeyEvent *event) override;
};

class TFormPopKensaku final : public QWidget {
public:
    explicit TFormPopKensaku(QWidget *parent = nullptr);
};

} // namespace database
