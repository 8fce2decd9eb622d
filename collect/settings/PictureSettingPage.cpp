/*
 * Builds the picture tab and keeps its dependent groups in step with their check boxes. The member
 * list creates every named control with its starting text. The body lays them out as a storage
 * group across the top, with a type group and a check group below it, and adds the tab to `pages`.
 * The check boxes' toggled signals call the Show methods. Toggled fires only on a change, so a
 * check box that stays unchecked never hides its group by itself.
 */
#include "collect/settings/PictureSettingPage.h"

#include "collect/settings/CollectOptions.h"
#include "collect/settings/SettingControls.h"
#include "platform/ui/GuardedConnector.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace collect {
PictureSettingPage::PictureSettingPage(QTabWidget &pages, const ui::ErrorReport &report)
    : TabGazou(new QWidget)
    , CheckFileSave(newCheck(QStringLiteral("CheckFileSave"), QStringLiteral("ファイルへ保存する")))
    , GroupDirectory(newGroup(QString(), QStringLiteral("GroupDirectory")))
    , EditDirectory(newEdit(QStringLiteral("EditDirectory"), DefaultPictureFolder()))
    , Button4(newButton(QStringLiteral("Button4"), QStringLiteral("設定(&S)")))
    , Button7(newButton(QStringLiteral("Button7"), QStringLiteral("ﾃﾞｨﾚｸﾄﾘ作成")))
    , CheckDBSave(newCheck(QStringLiteral("CheckDBSave"), QStringLiteral("DBへ保存する")))
    , GroupDB(newGroup(QString(), QStringLiteral("GroupDB")))
    , DBEdit11(newEdit(QStringLiteral("DBEdit11")))
    , Button5(newButton(QStringLiteral("Button5"), QStringLiteral("DB名称(&B)")))
    , CheckJPEG(newCheck(QStringLiteral("CheckJPEG"), QStringLiteral("JPEG")))
    , CheckGIF(newCheck(QStringLiteral("CheckGIF"), QStringLiteral("GIF")))
    , CheckBMP(newCheck(QStringLiteral("CheckBMP"), QStringLiteral("BMP")))
    , CheckSize(newCheck(QStringLiteral("CheckSize"), QStringLiteral("サイズチェック")))
    , GroupSize(newGroup(QStringLiteral("ファイルサイズの範囲"), QStringLiteral("GroupSize")))
    , EditMinSize(newNumberEdit(QStringLiteral("EditMinSize"), QStringLiteral("5"), 5))
    , EditMaxSize(newNumberEdit(QStringLiteral("EditMaxSize"), QStringLiteral("120"), 5))
    , CheckHiritsu(newCheck(QStringLiteral("CheckHiritsu"), QStringLiteral("比率チェック")))
    , GroupHiritsu(newGroup(QStringLiteral("縦横比率"), QStringLiteral("GroupHiritsu")))
    , EditHiritsu(newNumberEdit(QStringLiteral("EditHiritsu"), QStringLiteral("200"), 4))
{
    TabGazou->setObjectName(QStringLiteral("TabGazou"));
    // The DB name can't be typed in here; the edit only shows it.
    DBEdit11->setReadOnly(true);
    // Room for a whole path beside the two buttons.
    EditDirectory->setMinimumWidth(EditDirectory->fontMetrics().averageCharWidth() * 32);
    // Up to three digits or blanks are allowed, so the default "200" fits but a four-digit ratio
    // can't be typed, although the edit is sized for four characters.
    setDigitMask(*EditHiritsu, 3);
    for (QWidget *dependent :
         std::initializer_list<QWidget *>{GroupDirectory, GroupDB, GroupSize, GroupHiritsu})
        keepPlaceWhenHidden(*dependent);

    // The storage group spans both columns of row 0, and the type and check groups share row 1,
    // with the check group taking the extra width. The stretch on the empty row 2 keeps both rows
    // at the top.
    auto *grid = new QGridLayout(TabGazou);
    grid->addWidget(buildStorageGroup(), 0, 0, 1, 2);
    grid->addWidget(buildTypeGroup(), 1, 0);
    grid->addWidget(buildCheckGroup(), 1, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(2, 1);
    pages.addTab(TabGazou, QStringLiteral("画像設定"));

    // Each connection made through `on` calls the named method on this page, with `report` given
    // to the connector.
    const ui::GuardedConnector on(this, report);
    on(CheckFileSave, &QCheckBox::toggled, &PictureSettingPage::ShowDirectoryGroup);
    on(CheckDBSave, &QCheckBox::toggled, &PictureSettingPage::ShowDatabaseGroup);
    // The size and ratio checks both call the same method, which sets both groups from both
    // checks.
    on(CheckSize, &QCheckBox::toggled, &PictureSettingPage::ShowCheckGroups);
    on(CheckHiritsu, &QCheckBox::toggled, &PictureSettingPage::ShowCheckGroups);
    // Only the two size edits fall back to their starting values; the ratio edit relies on its
    // digit mask instead.
    keepWholeNumber(*EditMinSize, QStringLiteral("5"), report);
    keepWholeNumber(*EditMaxSize, QStringLiteral("120"), report);
}

void PictureSettingPage::ShowDirectoryGroup()
{
    GroupDirectory->setVisible(CheckFileSave->isChecked());
}

void PictureSettingPage::ShowDatabaseGroup()
{
    GroupDB->setVisible(CheckDBSave->isChecked());
}

void PictureSettingPage::ShowCheckGroups()
{
    GroupSize->setVisible(CheckSize->isChecked());
    GroupHiritsu->setVisible(CheckHiritsu->isChecked());
}

// The two untitled inner groups get their rows before they go into the outer group, so each shows
// only its label and controls.
QWidget *PictureSettingPage::buildStorageGroup()
{
    setInnerLayout(*GroupDirectory, newRow({newLabel(QStringLiteral("ディレクトリ")), EditDirectory,
                                            Button4, Button7}));
    setInnerLayout(*GroupDB, newRow({newLabel(QStringLiteral("DB名称")), DBEdit11, Button5}));

    // Each dependent group sits right under the check box that shows it.
    QGroupBox *group = newGroup(QStringLiteral("画像の保存"));
    auto *layout = new QVBoxLayout(group);
    layout->addWidget(CheckFileSave);
    layout->addWidget(GroupDirectory);
    layout->addWidget(CheckDBSave);
    layout->addWidget(GroupDB);
    return group;
}

QWidget *PictureSettingPage::buildTypeGroup()
{
    QGroupBox *group = newGroup(QStringLiteral("対象画像"));
    auto *layout = new QVBoxLayout(group);
    layout->addWidget(CheckJPEG);
    layout->addWidget(CheckGIF);
    layout->addWidget(CheckBMP);
    layout->addStretch();
    return group;
}

QWidget *PictureSettingPage::buildCheckGroup()
{
    // The trailing null adds stretch, so the edits and their units stay at the left as the inner
    // group widens.
    setInnerLayout(*GroupSize, newRow({EditMinSize, newLabel(QStringLiteral("KB ～")), EditMaxSize,
                                       newLabel(QStringLiteral("KB まで")), nullptr}));
    setInnerLayout(*GroupHiritsu, newRow({newLabel(QStringLiteral("横／縦")), EditHiritsu,
                                          newLabel(QStringLiteral("％ まで")), nullptr}));

    QGroupBox *group = newGroup(QStringLiteral("画像サイズのチェック"));
    auto *grid = new QGridLayout(group);
    grid->addWidget(CheckSize, 0, 0);
    grid->addWidget(GroupSize, 0, 1);
    grid->addWidget(CheckHiritsu, 1, 0);
    grid->addWidget(GroupHiritsu, 1, 1);
    return group;
}

} // namespace collect
