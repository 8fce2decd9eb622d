/*
 * Builds the folder-scan page and adds it as a new tab of the given tab widget. The page holds an
 * edit for the start folder with its chooser button, and the radio group that decides whether scan
 * results build up or are cleared each time.
 */
#include "collect/settings/HdSettingPage.h"

#include "collect/settings/SettingControls.h"
#include "platform/ui/RadioGroup.h"

#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace collect {

// EditStart starts at the home folder. The settings window replaces that text only when a value is
// stored, because this edit has no absent text of its own.
HdSettingPage::HdSettingPage(QTabWidget &pages)
    : TabHD(new QWidget)
    , EditStart(newEdit(QStringLiteral("EditStart"), QDir::homePath()))
    , Button3(newButton(QStringLiteral("Button3"), QStringLiteral("設定(&U)")))
    , RadioKekka(new ui::RadioGroup(QStringLiteral("探索結果"),
                                    {QStringLiteral("結果を累積する"), QStringLiteral("毎回クリアする")}))
{
    TabHD->setObjectName(QStringLiteral("TabHD"));
    RadioKekka->setObjectName(QStringLiteral("RadioKekka"));

    QGroupBox *start = newGroup(QStringLiteral("開始ディレクトリ"));
    start->setLayout(newRow({EditStart, Button3}));

    auto *layout = new QVBoxLayout(TabHD);
    layout->addWidget(start);
    layout->addLayout(newRow({RadioKekka, nullptr}));
    layout->addStretch();
    pages.addTab(TabHD, QStringLiteral("探索設定(HD)"));
}

} // namespace collect
