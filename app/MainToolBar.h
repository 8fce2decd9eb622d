#pragma once
// The main window's tool bar: two bands, the command buttons with the animation, and the
// target buttons with the folder and address boxes. The buttons' commands are wired by the
// classes that own them.

#include <QWidget>

class Animation;
class ImageToolButton;
class QComboBox;
class QLabel;
class QToolBar;

class MainToolBar final : public QWidget {
public:
    explicit MainToolBar(QWidget *parent = nullptr);

    // Shows which target the window explores: the web (true) or the local folders.
    void showTarget(bool web);

    QToolBar *ToolBar1;
    ImageToolButton *BtDirectory;
    ImageToolButton *BtSettei;
    ImageToolButton *BtKensaku;
    ImageToolButton *BtSingle;
    ImageToolButton *BtMulti;
    ImageToolButton *BtTable;
    ImageToolButton *ToolButton4;
    ImageToolButton *BtStop;
    ImageToolButton *BtBack;
    ImageToolButton *BtForward;
    ImageToolButton *BtSelect;
    Animation *Animate1;

    QToolBar *ToolBar2;
    ImageToolButton *ToolBtHard;
    ImageToolButton *ToolBtWWW;
    QWidget *Panel1;
    QLabel *LabelTaishou;
    QComboBox *ComboDirectory;
    QComboBox *ComboURL;
    ImageToolButton *BtTansaku;
    ImageToolButton *BtWeb;

private:
    void buildCommandBand();
    void buildTargetBand();
    QWidget *buildTargetPanel();
};
