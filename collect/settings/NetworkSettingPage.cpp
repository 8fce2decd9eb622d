/*
 * Builds the network page and adds it as a new tab of the given tab widget. Its proxy group has an
 * address and a port whose controls are shown only while the proxy box is checked. A second group
 * holds height and width limits and is always hidden. The constructor creates every control and
 * lays both groups out. Visibility of the address controls is left to ShowAddressControls, which
 * the settings window calls on start and on each toggle.
 */
#include "collect/settings/NetworkSettingPage.h"

#include "collect/settings/SettingControls.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace collect {

NetworkSettingPage::NetworkSettingPage(QTabWidget &pages)
    : TabNetwork(new QWidget)
    , CheckProxy(newCheck(QStringLiteral("CheckProxy"), QStringLiteral("利用する")))
    , LabelIP(newLabel(QStringLiteral("IP Address"), QStringLiteral("LabelIP")))
    , EditIPAddress(newEdit(QStringLiteral("EditIPAddress")))
    , LabelPort(newLabel(QStringLiteral("Port No."), QStringLiteral("LabelPort")))
    , EditPort(newNumberEdit(QStringLiteral("EditPort"), QString(), 6))
    , Button6(newButton(QStringLiteral("Button6"), QStringLiteral("更新(&U)")))
    , GroupHr(newGroup(QStringLiteral("サイズ、比率の上限"), QStringLiteral("GroupHr")))
    , EditHeight(newNumberEdit(QStringLiteral("EditHeight"), QStringLiteral("1000"), 5))
    , EditWidth(newNumberEdit(QStringLiteral("EditWidth"), QStringLiteral("800 "), 5))
{
    TabNetwork->setObjectName(QStringLiteral("TabNetwork"));
    setDigitMask(*EditHeight, 4);
    setDigitMask(*EditWidth, 4);
    // Hidden address controls keep their place in the grid, so switching the proxy on or off does
    // not shift Button6 or resize the group.
    for (QWidget *dependent :
         std::initializer_list<QWidget *>{LabelIP, EditIPAddress, LabelPort, EditPort})
        keepPlaceWhenHidden(*dependent);

    auto *layout = new QVBoxLayout(TabNetwork);
    layout->addWidget(buildProxyGroup());
    layout->addWidget(buildLimitGroup());
    layout->addStretch();
    pages.addTab(TabNetwork, QStringLiteral("ネットワーク"));
}

// Visibility follows the box at the moment of the call; this method does not follow later changes
// by itself.
void NetworkSettingPage::ShowAddressControls()
{
    for (QWidget *dependent :
         std::initializer_list<QWidget *>{LabelIP, LabelPort, EditIPAddress, EditPort})
        dependent->setVisible(CheckProxy->isChecked());
}

QWidget *NetworkSettingPage::buildProxyGroup()
{
    QGroupBox *group = newGroup(QStringLiteral("プロキシ・サーバー"));
    auto *grid = new QGridLayout(group);
    // The box spans both columns; the labels and edits below take one column each, with Button6
    // right-aligned under the edits.
    grid->addWidget(CheckProxy, 0, 0, 1, 2);
    grid->addWidget(LabelIP, 1, 0);
    grid->addWidget(EditIPAddress, 1, 1);
    grid->addWidget(LabelPort, 2, 0);
    grid->addWidget(EditPort, 2, 1);
    grid->addWidget(Button6, 3, 1, Qt::AlignRight);
    return group;
}

QWidget *NetworkSettingPage::buildLimitGroup()
{
    auto *grid = new QGridLayout(GroupHr);
    grid->addWidget(newLabel(QStringLiteral("Height")), 0, 0);
    grid->addWidget(EditHeight, 0, 1);
    grid->addWidget(newLabel(QStringLiteral("Width")), 1, 0);
    grid->addWidget(EditWidth, 1, 1);
    // Its values are stored and restored only; nothing shows or reads them.
    GroupHr->setVisible(false);
    return GroupHr;
}

} // namespace collect
