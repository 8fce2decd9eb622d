/*
 * Builds the search page's two small windows. The field chooser is a PlacedDialog started from its
 * design geometry: double-clicking an item, 閉じる or Enter accepts it, and ｷｬﾝｾﾙ rejects it. The
 * running window is a tool window at a fixed place that holds one centred notice.
 */
#include "database/pages/SearchWindows.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace database {
namespace {

const QString kChooserPlace = QStringLiteral("PopJouke");
// Left, top, width and height, in the order kRunningDesignPlace is read below. The chooser's is
// handed to PlacedDialog, while the running window's is applied as it stands.
constexpr ui::WindowGeometry kChooserDesignPlace{99, 87, 212, 260};
constexpr ui::WindowGeometry kRunningDesignPlace{130, 5, 226, 81};

// Foot buttons take no focus and never become the default button, so focus stays in the list and
// Enter is left to keyPressEvent.
QPushButton *footButton(const QString &caption, const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoDefault(false);
    return button;
}

} // namespace

TFormPopJouken::TFormPopJouken(QWidget *parent)
    : PlacedDialog(kChooserPlace, kChooserDesignPlace, parent)
    , ListBox(new QListWidget(this))
    , Button1(footButton(QStringLiteral("ｷｬﾝｾﾙ"), QStringLiteral("Button1"), this))
    , BitBtn1(footButton(QStringLiteral("閉じる(&X)"), QStringLiteral("BitBtn1"), this))
{
    setObjectName(QStringLiteral("FormPopJouken"));
    setWindowTitle(QStringLiteral("検索項目選択"));
    ListBox->setObjectName(QStringLiteral("ListBox"));
    auto *foot = new QHBoxLayout;
    foot->addWidget(Button1);
    foot->addWidget(BitBtn1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ListBox, 1);
    layout->addLayout(foot);
    connect(ListBox, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormPopJouken::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        accept();
    else
        PlacedDialog::keyPressEvent(event);
}

TFormPopKensaku::TFormPopKensaku(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("FormPopKensaku"));
    setWindowTitle(QStringLiteral("検索実行中"));
    setGeometry(kRunningDesignPlace.left, kRunningDesignPlace.top, kRunningDesignPlace.width,
                kRunningDesignPlace.height);
    auto *panel = new QLabel(QStringLiteral("しばらくお待ち下さい.．．．．．"), this);
    panel->setAlignment(Qt::AlignCenter);
    panel->setAutoFillBackground(true);
    panel->setStyleSheet(QStringLiteral("background: silver; color: blue; font-weight: bold"));
    (new QVBoxLayout(this))->addWidget(panel);
}

} // namespace database
