/*
 * Binds each array class to its element class. The meta-object decides which controls AddCntrl
 * accepts, and makeElement creates new ones.
 */
#include "kit/StdArr.h"

#include "kit/ElementFactory.h"

namespace kit {

TArLabel::TArLabel(QWidget *Owner)
    : TArCntrl(Owner, QLabel::staticMetaObject, makeElement<QLabel>)
{
}

QLabel *TArLabel::GetCntrl(int Index) const
{
    // qobject_cast yields null for an empty slot or an element of another class.
    return elementAt<QLabel>(Index);
}

TArButton::TArButton(QWidget *Owner)
    : TArWinCtrl(Owner, QPushButton::staticMetaObject, makeElement<QPushButton>)
{
}

QPushButton *TArButton::GetCntrl(int Index) const
{
    return elementAt<QPushButton>(Index);
}

TArEdit::TArEdit(QWidget *Owner)
    : TArSub1(Owner, TRetEdit::staticMetaObject, makeElement<TRetEdit>)
{
}

TRetEdit *TArEdit::GetCntrl(int Index) const
{
    return elementAt<TRetEdit>(Index);
}

} // namespace kit
