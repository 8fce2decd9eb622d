#pragma once
// Arrays of labels, buttons and Enter-to-next edits.

#include "kit/ArrCtrl.h"
#include "kit/RetEdit.h"

#include <QLabel>
#include <QPushButton>

namespace kit {

class TArLabel final : public TArCntrl {
    Q_OBJECT

public:
    explicit TArLabel(QWidget *Owner);

    QLabel *GetCntrl(int Index) const;

    using TArCntrl::OnDblClick;
};

// A button raises no double click: a second press is a second click.
class TArButton final : public TArWinCtrl {
    Q_OBJECT

public:
    explicit TArButton(QWidget *Owner);

    QPushButton *GetCntrl(int Index) const;
};

class TArEdit final : public TArSub1 {
    Q_OBJECT

public:
    explicit TArEdit(QWidget *Owner);

    TRetEdit *GetCntrl(int Index) const;

    using TArCntrl::OnDblClick;
};

} // namespace kit
