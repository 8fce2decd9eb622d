#include "viewers/LmMulti.h"

#include "core/Log.h"
#include "core/StoredGeometry.h"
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

} // namespace

TFormMulti::TFormMulti(core::Log &log, ui::MessageService &messages)
    : S1(new QAction(QStringLiteral("設定(&S)"), this)),
      C1(new QAction(QStringLiteral("閉じる(&C)"), this)),
      Scroll(new QScrollArea(this)),
      log_(log),
      messages_(messages),
      cellArea_(new QWidget),
      cells_(*cellArea_)
{
    setWindowTitle(QStringLiteral("マルチテーブル表示"));
    QFont face = font();
    face.setFamilies({QStringLiteral("MS PGothic"), QStringLiteral("Noto Sans CJK JP")});
    setFont(face);

    menuBar()->addAction(S1);
    menuBar()->addAction(C1);
    Scroll->setWidget(cellArea_);
    setCentralWidget(Scroll);

    placeCells(GridLayout::Design());
    connect(S1, &QAction::triggered, this, [this] { S1Click(); });
    connect(C1, &QAction::triggered, this, [this] { C1Click(); });
    FormCreate();
}

void TFormMulti::SetCellPicture(int k, const picture::Picture &picture, bool stretch)
{
    if (ArImage(k))
        SetCellPicture(k, KeptCellPicture(picture, stretch), stretch);
}

void TFormMulti::SetCellPicture(int k, const QImage &picture, bool stretch)
{
    CellImage *cell = ArImage(k);
    if (!cell)
        return;
    cell->setPicture(KeptCellPicture(picture, stretch));
    cell->setStretch(stretch);
}

void TFormMulti::SetCellTitle(int k, const QString &title)
{
    if (QLabel *label = ArLabel(k))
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
    cells_.arrange(layout);
    cellArea_->resize(cells_.extent());
}

} // namespace viewers
