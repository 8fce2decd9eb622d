/*
 * Builds the settings window from three scroll bars with blue value labels, a title check box, row
 * and column edits and two buttons, all placed by one grid layout. FormCreate reads the stored
 * values into the controls, and FormClose writes them back with the window's place. Nothing
 * reaches the grid until Button1Click gathers the controls into GridSettings and asks the grid
 * window to lay itself out, showing it only when that succeeds. The constructor registers this
 * window with the grid window's settings command.
 */
#include "viewers/LmSetMul.h"

#include "core/CheckSetting.h"
#include "core/Log.h"
#include "core/StoredGeometry.h"
#include "platform/settings/IniFile.h"
#include "platform/ui/Guard.h"
#include "platform/ui/WindowGeometry.h"
#include "viewers/LmMulti.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <utility>

namespace viewers {
namespace {

const QString kPrefix = QStringLiteral("fmSetteiMulti");

constexpr ui::WindowGeometry kDesign{87, 32, 261, 269};

QScrollBar *scrollBar(Qt::Orientation orientation, int minimum, int maximum, int position)
{
    auto *bar = new QScrollBar(orientation);
    // The range is set first because a new scroll bar's default range ends at 99, so setting 100
    // before it would leave 99.
    bar->setRange(minimum, maximum);
    bar->setValue(position);
    return bar;
}

QLabel *positionLabel()
{
    auto *label = new QLabel;
    QPalette blue = label->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    label->setPalette(blue);
    return label;
}

QLabel *caption(const char *text)
{
    return new QLabel(QString::fromUtf8(text));
}

QString settingName(const char *suffix)
{
    // Gives names such as fmSetteiMulti.Size, one per stored control.
    return kPrefix + QLatin1Char('.') + QLatin1String(suffix);
}

} // namespace

TFormSetteiMulti::TFormSetteiMulti(TFormMulti &multi, core::Log &log, ui::MessageService &messages)
    : ScrollSize(scrollBar(Qt::Horizontal, 0, 400, 100)),
      ScrollHiritsu(scrollBar(Qt::Horizontal, -100, 100, 0)),
      ScrollTitle(scrollBar(Qt::Vertical, 0, 80, 20)),
      LabelSize(positionLabel()),
      LabelHiritsu(positionLabel()),
      LabelTitle(positionLabel()),
      CheckTitle(new QCheckBox(QStringLiteral("タイトル表示"))),
      EditGyou(new QLineEdit(QStringLiteral("6"))),
      EditRetsu(new QLineEdit(QStringLiteral("10"))),
      Button1(new QPushButton(QStringLiteral("再表示(&R)"))),
      BitBtnShuuryou(new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton),
                                     QStringLiteral("閉じる(&C)"))),
      multi_(multi),
      log_(log),
      messages_(messages)
{
    setWindowTitle(QStringLiteral("マルチ画面 設定"));
    CheckTitle->setChecked(true);

    auto *grid = new QGridLayout(this);
    grid->addWidget(caption("サイズ"), 0, 0);
    grid->addWidget(ScrollSize, 0, 1, 1, 3);
    grid->addWidget(LabelSize, 0, 4);
    grid->addWidget(caption("比率"), 1, 0);
    grid->addWidget(ScrollHiritsu, 1, 1, 1, 3);
    grid->addWidget(LabelHiritsu, 1, 4);
    // The title scroll bar is vertical and spans rows 2 and 3 of the first column.
    grid->addWidget(ScrollTitle, 2, 0, 2, 1);
    grid->addWidget(caption("幅"), 2, 1);
    grid->addWidget(LabelTitle, 2, 2);
    grid->addWidget(CheckTitle, 3, 1, 1, 4);
    auto *counts = new QHBoxLayout;
    counts->addWidget(caption("縦"));
    counts->addWidget(EditGyou);
    counts->addWidget(caption("行"));
    counts->addWidget(caption("横"));
    counts->addWidget(EditRetsu);
    counts->addWidget(caption("列"));
    grid->addLayout(counts, 4, 0, 1, 5);
    grid->addWidget(Button1, 5, 0, 1, 3);
    grid->addWidget(BitBtnShuuryou, 5, 3, 1, 2);

    // From here on each label follows its bar; because the label is the context, the connection
    // ends when the label goes.
    for (auto [bar, label] : {std::pair{ScrollSize, LabelSize}, std::pair{ScrollHiritsu, LabelHiritsu},
                              std::pair{ScrollTitle, LabelTitle}})
        connect(bar, &QScrollBar::valueChanged, label,
                [label](int position) { label->setNum(position); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(BitBtnShuuryou, &QPushButton::clicked, this, &QWidget::close);
    multi_.setSettingsWindow(*this);
    FormCreate();
}

GridSettings TFormSetteiMulti::Settings() const
{
    // The values must stay in GridSettings' field order: size, ratio, title height, titles shown,
    // rows, columns.
    return {ScrollSize->value(),   ScrollHiritsu->value(), ScrollTitle->value(),
            CheckTitle->isChecked(), EditGyou->text(),     EditRetsu->text()};
}

void TFormSetteiMulti::ShowScrollValues()
{
    // This is needed beside the connections: a setValue equal to the current position emits no
    // valueChanged, so a stored size of 100 would leave LabelSize empty.
    LabelSize->setNum(ScrollSize->value());
    LabelTitle->setNum(ScrollTitle->value());
    LabelHiritsu->setNum(ScrollHiritsu->value());
}

void TFormSetteiMulti::closeEvent(QCloseEvent *event)
{
    FormClose();
    event->accept();
}

void TFormSetteiMulti::FormCreate()
{
    const settings::IniFile ini;
    core::ReadGeometry(ini, kPrefix, kDesign).restore(*this);
    const QString &section = core::kSettingSection;
    // A scroll bar brings a position outside its range to the nearer end.
    ScrollSize->setValue(ini.ReadInteger(section, settingName("Size"), 100));
    ScrollHiritsu->setValue(ini.ReadInteger(section, settingName("Hiritsu"), 0));
    ScrollTitle->setValue(ini.ReadInteger(section, settingName("Title"), 20));
    // The edits keep their design texts, 6 and 10, when nothing is stored.
    EditGyou->setText(ini.ReadString(section, settingName("Gyou"), EditGyou->text()));
    EditRetsu->setText(ini.ReadString(section, settingName("Retsu"), EditRetsu->text()));
    CheckTitle->setChecked(core::ReadCheck(ini, section, kPrefix, true));
    ShowScrollValues();
}

void TFormSetteiMulti::FormClose()
{
    settings::IniFile ini;
    const QString &section = core::kSettingSection;
    // The window closes all the same; one line says why its settings were not kept.
    const bool written = core::WriteGeometry(ini, kPrefix, {x(), y(), width(), height()})
        && ini.WriteInteger(section, settingName("Size"), ScrollSize->value())
        && ini.WriteInteger(section, settingName("Hiritsu"), ScrollHiritsu->value())
        && ini.WriteInteger(section, settingName("Title"), ScrollTitle->value())
        && ini.WriteString(section, settingName("Gyou"), EditGyou->text())
        && ini.WriteString(section, settingName("Retsu"), EditRetsu->text())
        && core::WriteCheck(ini, section, kPrefix, CheckTitle->isChecked());
    // The && chain stops at the first failed write, so errorString tells of that one, and the
    // later values go unwritten.
    if (!written)
        log_.LogError(ini.errorString());
}

void TFormSetteiMulti::Button1Click()
{
    // ArrangeCells throws for rows or columns that are no whole number; the call runs inside
    // ui::guard with the message service, and ShowGrid follows only a successful arrangement.
    ui::guard(messages_, [this] {
        if (multi_.ArrangeCells(Settings()))
            multi_.ShowGrid();
    });
}

} // namespace viewers
