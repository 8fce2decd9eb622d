#pragma once
// The about box: the program's icon, name and version. It is shown modally from the Help
// menu and closes with OK.

#include <QDialog>

class QLabel;
class QPushButton;

class TFormVersion final : public QDialog {
public:
    // Built hidden; shown without a parent it comes up centred on the screen.
    explicit TFormVersion(QWidget *parent = nullptr);

    QLabel *ProgramIcon;
    QLabel *ProductName;
    QLabel *Version;
    QPushButton *OKButton;
};
