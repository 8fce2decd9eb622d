/*
 * Builds the grid window around a scroll area whose inner widget holds the picture and title
 * arrays, and places, fills and sizes their elements by index k. Construction lays the cells out
 * at the design values, then restores the saved place. ArrangeCells lays them out again from the
 * settings window's values, and each layout ends by fitting the inner widget to what the cells
 * cover. Closing stores the window's place and size.
 */
#include "viewers/LmMulti.h"

#include "core/Log.h"
#include "core/StoredGeometry.h"
#include "kit/ExtArr.h"
#include "kit/StdArr.h"
#include "platform/settings/IniFile.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WindowGeometry.h"
#include "viewers/CellPicture.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QScrollArea>

namespace viewers {
namespace {

const QString kPrefix = QStringLiteral("fmMulti");

constexpr ui::WindowGeometry kDesign{63, 62, 679, 512};

QScrollArea *scrolledArea(QWidget *window)
{
    // The scroll area owns the inner widget it is given and does not resize it itself, so
    // placeCells sizes it to the cells.
    auto *scroll = new QScrollArea(window);
    scroll->setWidget(new QWidget);
    return scroll;
}

// An array of kGridCells elements on `area`. Elements are named when they are made, after the
// array's name then; the array takes its own name afterwards, as the window's design has it.
template <typename Array>
Array *cellArray(QWidget &window, QWidget &area, const QString &name)
{
    auto *array = new Array(&window);
    array->SetArryParent(&area);
    array->setObjectName(name + u'1');
    array->SetNumOfArry(kGridCells);
    array->setObjectName(name);
    return array;
}

} // namespace

// Members are made in declaration order, and Scroll comes before ArImage and ArLabel, which are
// put on its inner widget.
TFormMulti::TFormMulti(core::Log &log, ui::MessageService &messages)
    : S1(new QAction(QStringLiteral("設定(&S)"), this)),
      C1(new QAction(QStringLiteral("閉じる(&C)"), this)),
      Scroll(scrolledArea(this)),
      ArImage(cellArray<kit::TArImage>(*this, *Scroll->widget(), QStringLiteral("ArImage"))),
      ArLabel(cellArray<kit::TArLabel>(*this, *Scroll->widget(), QStringLiteral("ArLabel"))),
      log_(log),
      messages_(messages)
{
    setWindowTitle(QStringLiteral("マルチテーブル表示"));
    QFont face = font();
    face.setFamilies({QStringLiteral("MS PGothic"), QStringLiteral("Noto Sans CJK JP")});
    setFont(face);

    menuBar()->addAction(S1);
    menuBar()->addAction(C1);
    setCentralWidget(Scroll);

    placeCells(GridLayout::Design());
    connect(S1, &QAction::triggered, this, [this] { S1Click(); });
    connect(C1, &QAction::triggered, this, [this] { C1Click(); });
    FormCreate();
}

void TFormMulti::SetCellPicture(int k, const picture::Picture &picture, bool stretch)
{
    // The element is checked before decoding, so a missing cell costs no decode, and a decode that
    // throws does so before the cell is touched.
    if (ArImage->GetCntrl(k))
        SetCellPicture(k, KeptCellPicture(picture, stretch), stretch);
}

void TFormMulti::SetCellPicture(int k, const QImage &picture, bool stretch)
{
    kit::TImage *cell = ArImage->GetCntrl(k);
    if (!cell)
        return;
    cell->setPicture(KeptCellPicture(picture, stretch));
    cell->setStretch(stretch);
}

void TFormMulti::SetCellTitle(int k, const QString &title)
{
    if (QLabel *label = ArLabel->GetCntrl(k))
        label->setText(title);
}

bool TFormMulti::ArrangeCells(const GridSettings &settings)
{
    const std::optional<GridLayout> layout = GridLayout::Of(settings);
    if (!layout) {
        messages_.show(QStringLiteral("イメージの最大表示個数は ６０ です"), {}, ui::Buttons::Ok,
                       ui::Icon::None, this);
        return false;
    }
    placeCells(*layout);
    return true;
}

void TFormMulti::ShowGrid()
{
    setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    show();
    raise();
    activateWindow();
}

void TFormMulti::closeEvent(QCloseEvent *event)
{
    // The window closes even when FormClose could not store its place; FormClose only logs that
    // failure.
    FormClose();
    event->accept();
}

void TFormMulti::FormCreate()
{
    const settings::IniFile ini;
    core::ReadGeometry(ini, kPrefix, kDesign).restore(*this);
    for (int k = 0; k < kGridCells; ++k)
        SetCellTitle(k, {});
}

void TFormMulti::FormClose()
{
    settings::IniFile ini;
    if (!core::WriteGeometry(ini, kPrefix, {x(), y(), width(), height()}))
        log_.LogError(ini.errorString());
}

void TFormMulti::S1Click()
{
    if (!settingsWindow_)
        return;
    settingsWindow_->show();
    settingsWindow_->raise();
}

void TFormMulti::C1Click()
{
    close();
}

void TFormMulti::placeCells(const GridLayout &layout)
{
    for (int k = 0; k < kGridCells; ++k) {
        const CellPlace place = layout.place(k);
        if (kit::TImage *picture = ArImage->GetCntrl(k))
            picture->setGeometry(place.picture);
        // A title is as wide as its picture and one line of the label's font high.
        if (QLabel *title = ArLabel->GetCntrl(k)) {
            title->setGeometry(
                QRect(place.title, QSize(place.picture.width(), title->fontMetrics().height())));
            title->setVisible(layout.showTitles());
        }
    }
    // The inner widget must be resized here, because the scroll bars follow its size, not the
    // cells'.
    Scroll->widget()->resize(cellsExtent());
}

QSize TFormMulti::cellsExtent() const
{
    QRect covered;
    for (int k = 0; k < kGridCells; ++k) {
        if (const kit::TImage *picture = ArImage->GetCntrl(k))
            covered |= picture->geometry();
        const QLabel *title = ArLabel->GetCntrl(k);
        // isVisibleTo the inner widget counts a title that the layout shows even while the window
        // itself is hidden.
        if (title && title->isVisibleTo(Scroll->widget()))
            covered |= title->geometry();
    }
    // With no element, covered stays the null rectangle, whose right and bottom are -1, giving 0
    // by 0; extents left of or above the origin are clamped to 0 as well.
    return {qMax(covered.right() + 1, 0), qMax(covered.bottom() + 1, 0)};
}

} // namespace viewers
