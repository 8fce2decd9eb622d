/*
 * A modal database list: a read-only grid with row selection and one name column, on a data source
 * over the catalogue table, with OK and cancel buttons. OK, a double click and Enter accept; the
 * cancel button and Escape reject. Neither closes with a value of its own: the caller reads the
 * choice from the catalogue cursor's current row once ShowModal returns. The source is resynced on
 * each ShowModal, so rows added or deleted since the last showing appear.
 */
#include "database/pages/FormDBList.h"

#include "database/model/PhotoTables.h"
#include "platform/dataui/DBGrid.h"
#include "platform/dataui/DataSource.h"
#include "platform/db/Table.h"

#include <QStyle>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace database {
namespace {

const QString kPlace = QStringLiteral("fmDBList");
// kPlace is the name the dialog's place is stored under, and kDesignPlace is its design geometry.
constexpr ui::WindowGeometry kDesignPlace{209, 54, 188, 341};
constexpr int kNameColumnWidth = 138;

QPushButton *listButton(const QString &name, const QString &caption, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // Neither button takes focus on Tab nor presses on Enter, so Enter typed in the grid reaches
    // the event filter.
    button->setFocusPolicy(Qt::ClickFocus);
    button->setAutoDefault(false);
    return button;
}

} // namespace

TFormDBList::TFormDBList(db::Table &catalogue, db::Database &photoFile, QWidget *parent)
    : PlacedDialog(kPlace, kDesignPlace, parent)
    , DtIndex_(std::make_unique<dataui::DataSource>(catalogue, photoFile))
{
    setObjectName(QStringLiteral("FormDBList"));
    setWindowTitle(QStringLiteral("データベースリスト"));
    DBGrid1 = new dataui::DBGrid(*DtIndex_, this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns({{kNameField, {}, kNameColumnWidth, true}});
    DBGrid1->setReadOnly(true);
    DBGrid1->setRowSelect(true);
    // The filter sees key presses before the grid, so Enter and Escape never move the grid's row.
    DBGrid1->installEventFilter(this);
    BitBtnShuuryou = listButton(QStringLiteral("BitBtnShuuryou"), QStringLiteral("OK"), this);
    BitBtnShuuryou->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    Button1 = listButton(QStringLiteral("Button1"), QStringLiteral("ｷｬﾝｾﾙ"), this);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BitBtnShuuryou);
    buttons->addWidget(Button1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);

    // DblClickDBList, BitBtnShuuryouClick, Button1Click.
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, &QDialog::accept);
    connect(BitBtnShuuryou, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
}

TFormDBList::~TFormDBList()
{
    // The grid reads through the source until it goes.
    delete DBGrid1;
}

// KeyDownDBList: Enter confirms, Escape cancels, whatever the grid would make of them.
bool TFormDBList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Return:
        // Returning true consumes the key, so the grid never sees it.
        case Qt::Key_Enter: accept(); return true;
        case Qt::Key_Escape: reject(); return true;
        default: break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

int TFormDBList::ShowModal()
{
    // The source is resynced first, so a database created or deleted since the last showing is
    // listed correctly.
    DtIndex_->Sync();
    return PlacedDialog::ShowModal();
}

} // namespace database
