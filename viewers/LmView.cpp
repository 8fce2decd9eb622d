#include "viewers/LmView.h"

#include "core/CheckSetting.h"
#include "core/Log.h"
#include "core/StoredGeometry.h"
#include "platform/settings/IniFile.h"
#include "platform/ui/WindowGeometry.h"
#include "viewers/PictureControl.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QImage>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <utility>

namespace viewers {
namespace {

const QString kPrefix = QStringLiteral("fmView");

constexpr QPoint kDesignPlace{96, 62};
constexpr QSize kDesignSize{365, 281};
constexpr int kTailHeight = 34;
// Room for a picture row beside the tail, so the window reads as a view window however small
// its picture; the tail's own width also leaves the caption room for its buttons.
constexpr int kLeastPictureHeight = 16;

QFrame *raisedPanel(QWidget *parent)
{
    auto *panel = new QFrame(parent);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(1);
    return panel;
}

} // namespace

TFormView::TFormView(core::Log &log, int viewWidth, int viewHeight)
    : Panel1(raisedPanel(this)),
      Image1(new PictureControl(Panel1)),
      PanelTail(raisedPanel(this)),
      BitBtn1(new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton),
                              QStringLiteral("閉じる(&C)"), PanelTail)),
      CheckStretch(new QCheckBox(QStringLiteral("伸縮"), PanelTail)),
      log_(log)
{
    setWindowTitle(QStringLiteral("View Form"));
    QFont face = font();
    // The Japanese proportional gothic of the design, else its counterpart on this desktop.
    face.setFamilies({QStringLiteral("MS PGothic"), QStringLiteral("Noto Sans CJK JP")});
    setFont(face);

    auto *picture = new QVBoxLayout(Panel1);
    picture->setContentsMargins(0, 0, 0, 0);
    picture->addWidget(Image1);

    auto *tail = new QHBoxLayout(PanelTail);
    tail->setContentsMargins(8, 0, 8, 0);
    tail->setSpacing(16);
    tail->addWidget(BitBtn1);
    tail->addWidget(CheckStretch);
    tail->addStretch();

    auto *client = new QVBoxLayout(this);
    // The window takes any size it is given, however small its picture.
    client->setSizeConstraint(QLayout::SetNoConstraint);
    client->setContentsMargins(0, 0, 0, 0);
    client->setSpacing(0);
    client->addWidget(Panel1, 1);
    client->addWidget(PanelTail);

    setMinimumSize(PanelTail->sizeHint().width(), kTailHeight + kLeastPictureHeight);
    move(kDesignPlace);
    resize(kDesignSize);
    connect(CheckStretch, &QCheckBox::toggled, this, [this] { CheckStretchClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    FormCreate(viewWidth, viewHeight);
}

void TFormView::closeEvent(QCloseEvent *event)
{
    FormClose();
    event->accept();
}

void TFormView::setPicture(const QImage &picture)
{
    Image1->setScrollRange(picture.size());
    Image1->setPicture(picture);
}

void TFormView::FormCreate(int viewWidth, int viewHeight)
{
    const settings::IniFile ini;
    ui::WindowGeometry geometry = core::ReadGeometry(
        ini, kPrefix, {kDesignPlace.x(), kDesignPlace.y(), kDesignSize.width(), kDesignSize.height()});
    // A size asked for by the caller stands in for the saved one.
    if (viewWidth != 0) {
        geometry.width = viewWidth;
        geometry.height = viewHeight;
    }
    geometry.restore(*this);
    PanelTail->setFixedHeight(kTailHeight);
}

void TFormView::FormClose()
{
    settings::IniFile ini;
    // The window closes all the same; one line says why its place was not kept.
    if (!core::WriteGeometry(ini, kPrefix, {x(), y(), outerSize().width(), outerSize().height()}))
        log_.LogError(ini.errorString());
}

void TFormView::CheckStretchClick()
{
    Image1->setStretch(CheckStretch->isChecked());
}

void TFormView::BitBtn1Click()
{
    close();
}

} // namespace viewers
