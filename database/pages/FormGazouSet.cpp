/*
 * Builds the picture-input window: a radio group choosing file or clipboard input, a data-bound
 * radio group showing the current record's picture type, two buttons and a close menu item.
 * "画像取込(&T)" runs the main window's ReplaceCurrentPicture through the error guard, so a throw ends
 * up in a message box rather than escaping the click. PictureSource reads the input choice, which
 * starts at file input each time the window is made.
 */
#include "database/pages/FormGazouSet.h"

#include "database/model/PhotoTables.h"
#include "platform/dataui/DBRadioGroup.h"
#include "platform/ui/RadioGroup.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace database {
namespace {

constexpr ui::WindowGeometry kDesignPlace{176, 23, 282, 270};

} // namespace

TFormGazouSet::TFormGazouSet(dataui::DataSource &DtPhoto, ui::MessageService &messages, core::Log &log)
    : PlacedWindow(QStringLiteral("fmGazouSet"), kDesignPlace, log)
    , report_(ui::errorBox(messages))
{
    setObjectName(QStringLiteral("FormGazouSet"));
    setWindowTitle(QStringLiteral("画像設定"));
    auto *central = new QWidget(this);
    setCentralWidget(central);
    RadioNyuuryoku = new ui::RadioGroup(QStringLiteral("画像入力方法"),
                                        {QStringLiteral("ファイル経由"), QStringLiteral("クリップボード")}, central);
    RadioNyuuryoku->setObjectName(QStringLiteral("RadioNyuuryoku"));
    // The enum's values match the item order, file first and clipboard second, so an enum value
    // serves as the item index.
    RadioNyuuryoku->setItemIndex(FromFile);
    DBRadioGroup2 = new dataui::DBRadioGroup(DtPhoto, QStringLiteral("画像種別"),
                                             {QStringLiteral("JPEG"), QStringLiteral("BMP"), QStringLiteral("GIFF")},
                                             kPictureTypeField, central);
    DBRadioGroup2->setObjectName(QStringLiteral("DBRadioGroup2"));
    // Bound to the record source's picture-type field and disabled, so it shows the current
    // record's type but cannot change it.
    DBRadioGroup2->setEnabled(false);
    Button1 = new QPushButton(QStringLiteral("画像取込(&T)"), central);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button12 = new QPushButton(QStringLiteral("ファイル書出(&W)"), central);
    Button12->setObjectName(QStringLiteral("Button12"));
    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    setStatusBar(StatusBar);
    Close1 = menuBar()->addAction(QStringLiteral("閉じる(&C)"));
    Close1->setObjectName(QStringLiteral("Close1"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(Button12);
    auto *layout = new QVBoxLayout(central);
    layout->addWidget(RadioNyuuryoku);
    layout->addWidget(DBRadioGroup2);
    layout->addLayout(buttons);
    layout->addStretch(1);

    connect(Close1, &QAction::triggered, this, &QWidget::close);
    connect(Button1, &QPushButton::clicked, this, ui::guarded(report_, [this] {
                // The handler is set by the main window after construction; until then a click
                // does nothing.
                if (ReplaceCurrentPicture)
                    ReplaceCurrentPicture();
            }));
}

TFormGazouSet::Source TFormGazouSet::PictureSource() const
{
    // Any index other than the clipboard's, including one where no item is checked, counts as file
    // input.
    return RadioNyuuryoku->ItemIndex() == FromClipboard ? FromClipboard : FromFile;
}

} // namespace database
