/*
 * Builds the password prompt: a masked entry, a confirm button, a cancel button and a status line
 * in a three-column grid. Enter in the entry and the confirm button both accept, and the cancel
 * button rejects. The caller reads the typed text through Password, judges it, and can mark a
 * refusal with ShowRefused before showing the same prompt again.
 */
#include "database/pages/FormPassword.h"


#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>

namespace database {
namespace {

const QString kPlace = QStringLiteral("fmPassword");
constexpr ui::WindowGeometry kDesignPlace{273, 125, 282, 134};

} // namespace

TFormPassword::TFormPassword(QWidget *parent)
    : PlacedDialog(kPlace, kDesignPlace, parent)
    , Label1(new QLabel(QStringLiteral("パスワード"), this))
    , EditPassword(new QLineEdit(this))
    , BitBtnShuuryou(new QPushButton(QStringLiteral("閉じる(&C)"), this))
    , Button1(new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this))
    , StatusBar1(new QStatusBar(this))
{
    setObjectName(QStringLiteral("FormPassword"));
    setWindowTitle(QStringLiteral("パスワード入力"));
    Label1->setObjectName(QStringLiteral("Label1"));
    EditPassword->setObjectName(QStringLiteral("EditPassword"));
    EditPassword->setEchoMode(QLineEdit::Password);
    BitBtnShuuryou->setObjectName(QStringLiteral("BitBtnShuuryou"));
    BitBtnShuuryou->setFocusPolicy(Qt::ClickFocus);
    // With auto-default off on both buttons, neither becomes Enter's default, so Enter is left to
    // the entry's returnPressed.
    BitBtnShuuryou->setAutoDefault(false);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setAutoDefault(false);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);

    auto *layout = new QGridLayout(this);
    layout->addWidget(Label1, 0, 0);
    layout->addWidget(EditPassword, 0, 1, 1, 2);
    layout->addWidget(BitBtnShuuryou, 1, 1);
    layout->addWidget(Button1, 1, 2);
    layout->addWidget(StatusBar1, 2, 0, 1, 3);

    // KeyDownPassword and BitBtnShuuryouClick: the confirm step closes with OK; the caller
    // judges the password.
    connect(EditPassword, &QLineEdit::returnPressed, this, &QDialog::accept);
    connect(BitBtnShuuryou, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
}

QString TFormPassword::Password() const { return EditPassword->text(); }

// Shown without a timeout, the message stays until another replaces it, so it is still there at
// the next showing; StatusText reads it back.
void TFormPassword::ShowRefused() { StatusBar1->showMessage(QStringLiteral("パスワード・エラー")); }

QString TFormPassword::StatusText() const { return StatusBar1->currentMessage(); }

} // namespace database
