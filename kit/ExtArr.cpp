#include "kit/ExtArr.h"

#include "kit/ElementFactory.h"

namespace kit {

TImage::TImage(QWidget *parent) : QLabel(parent)
{
    resize(105, 105);
}

TArImage::TArImage(QWidget *Owner)
    : TArCntrl(Owner, TImage::staticMetaObject, makeElement<TImage>)
{
}

TImage *TArImage::GetCntrl(int Index) const
{
    return elementAt<TImage>(Index);
}

} // namespace kit
