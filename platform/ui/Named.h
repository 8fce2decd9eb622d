#pragma once
// Gives a new widget or action its design name as it is made, so tests and stored settings can
// find it by that name: `Button1 = ui::named(new QPushButton(...), "Button1")`.

#include <QString>

namespace ui {

template <typename Object>
Object *named(Object *object, const QString &name)
{
    object->setObjectName(name);
    return object;
}

} // namespace ui
