/*
 * Builds the tool bar area as two fixed bands stacked vertically: a command band, and below it a
 * target band. The buttons come from static tables whose rows each point to a MainToolBar member,
 * so addButtons creates each button and stores it there; a row with a null member becomes a
 * separator. The target band holds the two target toggles, then a panel with a label and the two
 * address boxes, then the explore buttons. showTarget switches the panel's box and label, and
 * turns the web-only and folder-only buttons on or off.
 */
#include "app/MainToolBar.h"

#include "app/Animation.h"
#include "app/ImageToolButton.h"
#include "app/ToolImages.h"

#include <QComboBox>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>
#include <span>

namespace {

// Button sizes in pixels: the command band's buttons are narrower than the target band's.
const QSize kCommandButton(52, 35);
const QSize kTargetButton(61, 35);

// One button of a band; a row without a member is a separator.
struct ButtonSpec {
    ImageToolButton *MainToolBar::*button;
    const char *name;
    const char *caption;
    const char *hint;
    int image;
};

// The loop skips a separator row before it reads any other field, so its -1 image is never used.
constexpr ButtonSpec kSeparator{nullptr, nullptr, nullptr, nullptr, -1};

const ButtonSpec kCommandButtons[] = {
    {&MainToolBar::BtDirectory, "BtDirectory", "ﾃﾞｨﾚｸﾄﾘ", "探索するディレクトリを指定", imDirectory},
    {&MainToolBar::BtSettei, "BtSettei", "設定", "ユーザーの探索条件を設定", imSettings},
    {&MainToolBar::BtKensaku, "BtKensaku", "検索", "検索を実行する", imSearch},
    {&MainToolBar::BtSingle, "BtSingle", "画像", "単一イメージを表示する", imSingle},
    {&MainToolBar::BtMulti, "BtMulti", "複数", "複数画面としてイメージを表示する", imMulti},
    {&MainToolBar::BtTable, "BtTable", "ﾃｰﾌﾞﾙ", "画像をテーブルで一覧表示する", imTable},
    {&MainToolBar::ToolButton4, "ToolButton4", "Lumadex", "", imProgram},
    kSeparator,
    {&MainToolBar::BtStop, "BtStop", "中止", "探索中止", imIdle},
    {&MainToolBar::BtBack, "BtBack", "戻る", "", imBack},
    {&MainToolBar::BtForward, "BtForward", "進む", "", imForward},
    {&MainToolBar::BtSelect, "BtSelect", "収集", "", imCollect},
    kSeparator,
};

const ButtonSpec kTargetButtons[] = {
    {&MainToolBar::ToolBtHard, "ToolBtHard", "ﾊｰﾄﾞﾃﾞｨｽｸ", "探索の対象はハードディスク", imHardDisk},
    {&MainToolBar::ToolBtWWW, "ToolBtWWW", "WWW", "探索の対象はＷＷＷ", imWeb},
};

const ButtonSpec kExploreButtons[] = {
    kSeparator,
    {&MainToolBar::BtTansaku, "BtTansaku", "探索", "探索を開始", imExplore},
    {&MainToolBar::BtWeb, "BtWeb", "Web", "ＷＥＢを表示", imWebView},
};

// Builds a band that cannot be moved or floated, with 16-pixel icons.
QToolBar *band(const QString &name, QWidget *parent)
{
    auto *bar = new QToolBar(parent);
    bar->setObjectName(name);
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize(QSize(16, 16));
    // Captions of the narrow buttons fit under their pictures in the design's small type.
    QFont font = bar->font();
    font.setPixelSize(11);
    bar->setFont(font);
    return bar;
}

QComboBox *addressBox(const QString &name, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(true);
    // With NoInsert, pressing Enter on typed text does not add it to the list.
    combo->setInsertPolicy(QComboBox::NoInsert);
    // Expanding width lets the box take up the space left in the panel.
    combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    combo->setMinimumWidth(120);
    return combo;
}

// Adds the buttons to bar and stores each in its member of owner.
void addButtons(MainToolBar &owner, QToolBar *bar, std::span<const ButtonSpec> buttons, QSize size)
{
    for (const ButtonSpec &spec : buttons) {
        // A null member means a separator row, so nothing is stored for it.
        if (!spec.button) {
            bar->addSeparator();
            continue;
        }
        auto *button = new ImageToolButton(QString::fromUtf8(spec.name),
                                           QString::fromUtf8(spec.caption),
                                           QString::fromUtf8(spec.hint), spec.image, size, bar);
        bar->addWidget(button);
        // This writes the button into the member named by the row, on owner.
        owner.*spec.button = button;
    }
}

} // namespace

MainToolBar::MainToolBar(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CoolBar1"));
    // The command band must exist before the layout below stacks it above the target band.
    buildCommandBand();
    buildTargetBand();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    layout->addWidget(ToolBar2);
}

void MainToolBar::buildCommandBand()
{
    ToolBar1 = band(QStringLiteral("ToolBar1"), this);
    addButtons(*this, ToolBar1, kCommandButtons, kCommandButton);
    // The animation goes at the very end of the command band, after its closing separator.
    Animate1 = new Animation(QStringLiteral("Animate1"), QSize(60, 35), ToolBar1);
    ToolBar1->addWidget(Animate1);
}

void MainToolBar::buildTargetBand()
{
    ToolBar2 = band(QStringLiteral("ToolBar2"), this);
    // The order here sets the left-to-right order of the band. ToolBtHard and ToolBtWWW exist only
    // after this call, so they can be made checkable only on the next lines.
    addButtons(*this, ToolBar2, kTargetButtons, kTargetButton);
    ToolBtHard->setCheckable(true);
    ToolBtWWW->setCheckable(true);
    ToolBar2->addWidget(buildTargetPanel());
    addButtons(*this, ToolBar2, kExploreButtons, kTargetButton);
}

// The label and the two boxes share one place: only the box of the current target shows.
QWidget *MainToolBar::buildTargetPanel()
{
    Panel1 = new QWidget(ToolBar2);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    LabelTaishou = new QLabel(Panel1);
    LabelTaishou->setObjectName(QStringLiteral("LabelTaishou"));
    ComboDirectory = addressBox(QStringLiteral("ComboDirectory"), Panel1);
    ComboURL = addressBox(QStringLiteral("ComboURL"), Panel1);
    // The directory box shows at first, and the label stays empty until showTarget sets it.
    ComboURL->hide();
    auto *layout = new QHBoxLayout(Panel1);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->addWidget(LabelTaishou);
    layout->addWidget(ComboDirectory, 1);
    layout->addWidget(ComboURL, 1);
    return Panel1;
}

void MainToolBar::showTarget(bool web)
{
    ComboURL->setVisible(web);
    ComboDirectory->setVisible(!web);
    LabelTaishou->setText(web ? QStringLiteral("　ＵＲＬ") : QStringLiteral("ﾃﾞｨﾚｸﾄﾘ"));
    // Back, Forward and Web work only for the web target, and Directory works only for folders.
    BtWeb->setEnabled(web);
    BtBack->setEnabled(web);
    BtForward->setEnabled(web);
    BtDirectory->setEnabled(!web);
    // Each switch of target puts the stop button back to its idle picture.
    BtStop->setImageIndex(imIdle);
    // Both toggles are set, so exactly one target button shows as checked.
    ToolBtWWW->setChecked(web);
    ToolBtHard->setChecked(!web);
}
