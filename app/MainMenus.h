#pragma once
// The main window's menu bar and its items. The items' commands are wired by the classes
// that own them.

class QAction;
class QMenuBar;
class QWidget;

class MainMenus final {
public:
    explicit MainMenus(QWidget *window);

    // Marks the item of the target the window explores: the web (true) or the local folders.
    void showTarget(bool web);

    QMenuBar *MainMenu1;
    QAction *Exit1;
    QAction *G1;
    QAction *S1;
    QAction *WebW1;
    QAction *T2;
    QAction *M1;
    QAction *MenuAllClear;
    QAction *H1;
    QAction *S2;
    QAction *D1;
    QAction *J1;
    QAction *MenuHard;
    QAction *MenuWWW;
    QAction *B2;
    QAction *S4;
    QAction *M2;
    QAction *T4;
    QAction *Contents1;
    QAction *K1;
    QAction *About1;
};
