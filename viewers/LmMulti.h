#pragma once
// The thumbnail grid window (TFormMulti): 60 cells of a picture and a title, laid out by its
// settings window and filled by the search. It scrolls over the area its cells cover.
//
// Cell k is element k of the picture array and of the title array. The window lays out and
// fills the elements the arrays hold at the time, so an element freed from either leaves its
// cell empty, never a dangling one.

#include "viewers/GridLayout.h"

#include <QMainWindow>

class QAction;
class QCloseEvent;
class QScrollArea;

namespace core {
class Log;
}
namespace kit {
class TArImage;
class TArLabel;
}
namespace picture {
class Picture;
}
namespace ui {
class MessageService;
}

namespace viewers {

class TFormMulti final : public QMainWindow {
public:
    TFormMulti(core::Log &log, ui::MessageService &messages);

    QAction *const S1;
    QAction *const C1;
    QScrollArea *const Scroll;
    // Elements ArImage1_1.. and ArLabel1_1.., on the scrolled area.
    kit::TArImage *const ArImage;
    kit::TArLabel *const ArLabel;

    // Cell k's picture, of which the cell keeps no more than its largest size can show; a k
    // without a picture element is ignored. The first throws for a picture that cannot be
    // decoded and leaves the cell as it was.
    void SetCellPicture(int k, const picture::Picture &picture, bool stretch);
    void SetCellPicture(int k, const QImage &picture, bool stretch);
    void SetCellTitle(int k, const QString &title);

    // Lays the cells out; false, with nothing moved, when the settings ask for more cells
    // than the grid has (the user has been told). Throws for rows or columns that are no
    // whole number, with nothing moved.
    bool ArrangeCells(const GridSettings &settings);
    // Normal state, raised, on top of the others.
    void ShowGrid();

    // The window that S1 shows.
    void setSettingsWindow(QWidget &settings) { settingsWindow_ = &settings; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();
    void FormClose();
    void S1Click();
    void C1Click();
    void placeCells(const GridLayout &layout);
    // The area the cells and their visible titles cover, from the scrolled area's origin.
    QSize cellsExtent() const;

    core::Log &log_;
    ui::MessageService &messages_;
    QWidget *settingsWindow_ = nullptr;
};

} // namespace viewers
