/*
 * Builds the about dialog: the program icon on the left, the product name and version stacked
 * beside it, then a sunken line and a centred OK button that accepts the dialog. Each widget gets
 * an object name, so it can be looked up by name. The dialog has a fixed size and does not follow
 * its layout's size hint.
 */
#include "app/LmVersio.h"

#include "app/ToolImages.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Creates a label parented to parent and gives it name as its object name.
QLabel *label(const QString &name, const QString &text, QWidget *parent)
{
    auto *result = new QLabel(text, parent);
    result->setObjectName(name);
    return result;
}

} // namespace

TFormVersion::TFormVersion(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormVersion"));
    setWindowTitle(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
    ProgramIcon = label(QStringLiteral("ProgramIcon"), {}, this);
    // The pixmap is drawn at 32 by 32, the same size the label is fixed to on the next line.
    ProgramIcon->setPixmap(programIcon().pixmap(32, 32));
    ProgramIcon->setFixedSize(32, 32);
    ProductName = label(QStringLiteral("ProductName"), QStringLiteral("Lumadex"), this);
    Version = label(QStringLiteral("Version"), QStringLiteral("Version 1.00"), this);
    auto *separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    // As the default button, OK is pressed by Enter.
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    auto *names = new QVBoxLayout;
    names->addWidget(ProductName);
    names->addWidget(Version);
    // The stretch keeps the name and version at the top, level with the icon.
    names->addStretch(1);
    auto *top = new QHBoxLayout;
    top->addWidget(ProgramIcon, 0, Qt::AlignTop);
    top->addSpacing(12);
    top->addLayout(names, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->addLayout(top, 1);
    layout->addWidget(separator);
    layout->addWidget(OKButton, 0, Qt::AlignHCenter);
    setFixedSize(283, 279);
}
