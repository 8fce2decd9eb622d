/*
 * Builds the menu bar from static tables, one per menu, in the order the constructor adds them.
 * Each table row holds a pointer to a MainMenus member, so addItems both creates the action and
 * stores it in that member. The settings menu gets its "target" submenu after its first two items
 * and before its last one. showTarget then keeps the two target items checked in opposite states.
 */
#include "app/MainMenus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <span>

namespace {

struct ItemSpec {
    // A pointer to the MainMenus member that receives the created action.
    QAction *MainMenus::*item;
    const char *name;
    const char *caption;
};

struct MenuSpec {
    const char *title;
    std::span<const ItemSpec> items;
};

const ItemSpec kFileItems[] = {
    {&MainMenus::Exit1, "Exit1", "終了(&X)"},
};
const ItemSpec kExploreItems[] = {
    {&MainMenus::G1, "G1", "実行(&G)"},
    {&MainMenus::S1, "S1", "中止(&S)"},
    {&MainMenus::WebW1, "WebW1", "Web表示(&W)"},
    {&MainMenus::T2, "T2", "収集(&T)"},
};
const ItemSpec kEraseItems[] = {
    {&MainMenus::M1, "M1", "ファイルリスト消去(&R)"},
    {&MainMenus::MenuAllClear, "MenuAllClear", "全消去(&Z)"},
};
const ItemSpec kBookmarkItems[] = {
    {&MainMenus::H1, "H1", "ホーム(&H)"},
    {&MainMenus::S2, "S2", "サポート掲示版(&S)"},
};
const ItemSpec kSettingItems[] = {
    {&MainMenus::D1, "D1", "ディレクトリ(&D)"},
    {&MainMenus::J1, "J1", "探索条件(&J)"},
};
const ItemSpec kTargetItems[] = {
    {&MainMenus::MenuHard, "MenuHard", "ハードディスク(&H)"},
    {&MainMenus::MenuWWW, "MenuWWW", "ＷＷＷ(W)"},
};
const ItemSpec kSettingTailItems[] = {
    {&MainMenus::B2, "B2", "テーブル表示(&B)"},
};
const ItemSpec kViewItems[] = {
    {&MainMenus::S4, "S4", "単独画像(&S)"},
    {&MainMenus::M2, "M2", "複数画像(&M)"},
    {&MainMenus::T4, "T4", "テーブル表示(&T)"},
};
const ItemSpec kHelpItems[] = {
    {&MainMenus::Contents1, "Contents1", "目次(&C)"},
    {&MainMenus::K1, "K1", "ｷｰﾜｰﾄﾞ検索(&K)"},
    {&MainMenus::About1, "About1", "バージョン情報(&A)"},
};

void addItems(MainMenus &owner, QMenu *menu, std::span<const ItemSpec> items)
{
    for (const ItemSpec &spec : items) {
        QAction *action = menu->addAction(QString::fromUtf8(spec.caption));
        action->setObjectName(QString::fromUtf8(spec.name));
        // This writes the new action into the member named by the row, on this MainMenus.
        owner.*spec.item = action;
    }
}

QMenu *addMenu(MainMenus &owner, QMenuBar *bar, const MenuSpec &spec)
{
    QMenu *menu = bar->addMenu(QString::fromUtf8(spec.title));
    addItems(owner, menu, spec.items);
    return menu;
}

} // namespace

MainMenus::MainMenus(QWidget *window)
    : MainMenu1(new QMenuBar(window))
{
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    addMenu(*this, MainMenu1, {"ファイル(&F)", kFileItems});
    addMenu(*this, MainMenu1, {"探索(&T)", kExploreItems});
    addMenu(*this, MainMenu1, {"消去(&E)", kEraseItems});
    addMenu(*this, MainMenu1, {"ブックマーク(&B)", kBookmarkItems});
    QMenu *setting = addMenu(*this, MainMenu1, {"設定(&S)", kSettingItems});
    // The submenu is inserted after D1 and J1, and B2 is added after it, so it sits between them.
    addItems(*this, setting->addMenu(QStringLiteral("探索対象(&T)")), kTargetItems);
    addItems(*this, setting, kSettingTailItems);
    addMenu(*this, MainMenu1, {"表示(&L)", kViewItems});
    addMenu(*this, MainMenu1, {"ヘルプ(&H)", kHelpItems});
    // The tables give only captions and names, so the target items become checkable only once they
    // exist.
    MenuHard->setCheckable(true);
    MenuWWW->setCheckable(true);
}

void MainMenus::showTarget(bool web)
{
    // Both items are set on each call, so exactly one of them is checked.
    MenuWWW->setChecked(web);
    MenuHard->setChecked(!web);
}
