#pragma once

class QWidget;

namespace kit {

// What an array's CreateCntrl makes: a new element of its class on the given parent.
template <typename Element>
QWidget *makeElement(QWidget *parent)
{
    return new Element(parent);
}

} // namespace kit
