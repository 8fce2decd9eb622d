/*
 * Builds the crawl tab: a start address, the result mode, three limits, the link controls and a
 * speed bar with its value label. The constructor sets up the controls and lays out four groups
 * and the radio group on a grid. It then adds the tab and connects CheckGaibu to
 * ShowLinkMaxControls and the speed bar to its label, each through ui::guarded with `report`.
 */
#include "collect/settings/WwwSettingPage.h"

#include "collect/settings/SettingControls.h"
#include "platform/ui/RadioGroup.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace collect {

WwwSettingPage::WwwSettingPage(QTabWidget &pages, const ui::ErrorReport &report)
    : TabWWW(new QWidget)
    , EditStartURL(newEdit(QStringLiteral("EditStartURL"), QStringLiteral("http://")))
    , RadioKekkaWWW(new ui::RadioGroup(QStringLiteral("探索結果(WWW)"),
                                       {QStringLiteral("結果を累積する"), QStringLiteral("毎回クリアする")}))
    , EditMaxImage(newNumberEdit(QStringLiteral("EditMaxImage"), QStringLiteral("20"), 6))
    , EditMaxURL(newNumberEdit(QStringLiteral("EditMaxURL"), QStringLiteral("100"), 6))
    , EditUchikiri(newNumberEdit(QStringLiteral("EditUchikiri"), QStringLiteral("20"), 6))
    , CheckGaibu(newCheck(QStringLiteral("CheckGaibu"), QStringLiteral("外部リンクを追う")))
    , CheckLinkMax(newCheck(QStringLiteral("CheckLinkMax"), QStringLiteral("リンク先MAXの設定")))
    , EditLinkMax(newNumberEdit(QStringLiteral("EditLinkMax"), QStringLiteral("2"), 4))
    , ScrollSpeed(new QScrollBar(Qt::Horizontal))
    , LabelSpeed(newLabel(QString(), QStringLiteral("LabelSpeed")))
{
    // RadioKekkaWWW and ScrollSpeed don't come from the makers, so they get their object names
    // here.
    TabWWW->setObjectName(QStringLiteral("TabWWW"));
    RadioKekkaWWW->setObjectName(QStringLiteral("RadioKekkaWWW"));
    ScrollSpeed->setObjectName(QStringLiteral("ScrollSpeed"));
    // Speed runs from 1 to 6 and starts at 4; a click in the trough moves one step.
    ScrollSpeed->setRange(1, 6);
    ScrollSpeed->setPageStep(1);
    ScrollSpeed->setValue(4);
    // The bar is at least six times its own height wide, so it is not squeezed between its two
    // labels.
    ScrollSpeed->setMinimumWidth(6 * ScrollSpeed->sizeHint().height());
    // The starting value is set before the connection below exists, so the label is filled once
    // here.
    LabelSpeed->setText(QString::number(ScrollSpeed->value()));
    LabelSpeed->setStyleSheet(QStringLiteral("color: blue"));
    // The link limit check and edit keep their space while CheckGaibu hides them.
    keepPlaceWhenHidden(*CheckLinkMax);
    keepPlaceWhenHidden(*EditLinkMax);

    // The start group runs across the top, then come two rows of two; the stretch on row 3 keeps
    // them at the top.
    auto *grid = new QGridLayout(TabWWW);
    grid->addWidget(buildStartGroup(), 0, 0, 1, 2);
    grid->addWidget(RadioKekkaWWW, 1, 0);
    grid->addWidget(buildLimitGroup(), 1, 1);
    grid->addWidget(buildLinkGroup(), 2, 0);
    grid->addWidget(buildSpeedGroup(), 2, 1);
    grid->setRowStretch(3, 1);
    pages.addTab(TabWWW, QStringLiteral("探索設定(WWW)"));

    QObject::connect(CheckGaibu, &QCheckBox::toggled, CheckGaibu,
                     ui::guarded(report, [this] { ShowLinkMaxControls(); }));
    QObject::connect(ScrollSpeed, &QScrollBar::valueChanged, LabelSpeed,
                     ui::guarded(report, [this](int position) {
                         LabelSpeed->setText(QString::number(position));
                     }));
    // A text that is no whole number is cleared rather than set to a default.
    keepWholeNumber(*EditLinkMax, QString(), report);
}

void WwwSettingPage::ShowLinkMaxControls()
{
    CheckLinkMax->setVisible(CheckGaibu->isChecked());
    EditLinkMax->setVisible(CheckGaibu->isChecked());
}

QWidget *WwwSettingPage::buildStartGroup()
{
    QGroupBox *group = newGroup(QStringLiteral("開始ＵＲＬ"));
    (new QVBoxLayout(group))->addWidget(EditStartURL);
    return group;
}

// The third row has an edit and its unit but no caption in column 0. The stretch on column 3 keeps
// the three columns packed at the left.
QWidget *WwwSettingPage::buildLimitGroup()
{
    QGroupBox *group = newGroup(QStringLiteral("探索打ち切り条件"));
    auto *grid = new QGridLayout(group);
    grid->addWidget(newLabel(QStringLiteral("画像数")), 0, 0);
    grid->addWidget(EditMaxImage, 0, 1);
    grid->addWidget(newLabel(QStringLiteral("件")), 0, 2);
    grid->addWidget(newLabel(QStringLiteral("URL")), 1, 0);
    grid->addWidget(EditMaxURL, 1, 1);
    grid->addWidget(newLabel(QStringLiteral("件")), 1, 2);
    grid->addWidget(EditUchikiri, 2, 1);
    grid->addWidget(newLabel(QStringLiteral("秒")), 2, 2);
    grid->setColumnStretch(3, 1);
    return group;
}

QWidget *WwwSettingPage::buildLinkGroup()
{
    QGroupBox *group = newGroup(QStringLiteral("リンク"));
    auto *layout = new QVBoxLayout(group);
    layout->addWidget(CheckGaibu);
    layout->addLayout(newRow({CheckLinkMax, EditLinkMax, nullptr}));
    return group;
}

QWidget *WwwSettingPage::buildSpeedGroup()
{
    QGroupBox *group = newGroup(QStringLiteral("探索速度"));
    auto *layout = new QVBoxLayout(group);
    layout->addLayout(newRow({newLabel(QStringLiteral("遅い")), ScrollSpeed,
                              newLabel(QStringLiteral("速い"))}));
    // Stretch on both sides centres the number under the bar.
    layout->addLayout(newRow({nullptr, LabelSpeed, nullptr}));
    return group;
}

} // namespace collect
