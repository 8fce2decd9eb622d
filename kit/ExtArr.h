#pragma once
// The picture control and its array.

#include "kit/ArrCtrl.h"

#include <QLabel>

namespace kit {

// A control that shows a picture; 105 by 105 until it is sized, so an array places pictures
// by a size they keep.
class TImage final : public QLabel {
    Q_OBJECT

public:
    explicit TImage(QWidget *parent = nullptr);
};

class TArImage final : public TArCntrl {
    Q_OBJECT

public:
    explicit TArImage(QWidget *Owner);

    TImage *GetCntrl(int Index) const;

    using TArCntrl::OnDblClick;
};

} // namespace kit
