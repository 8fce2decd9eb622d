#pragma once
// A modal window of the database pages whose place is kept in the settings store: read when
// the window is made (FormCreate), written when it closes (FormClose), however it closes.

#include "platform/ui/WindowGeometry.h"

#include <QDialog>
#include <QString>

namespace database {

class PlacedDialog : public QDialog {
public:
    // The four values "<placeName>.Left", ".Top", ".Width" and ".Height" of section Window.
    PlacedDialog(const QString &placeName, const ui::WindowGeometry &designPlace, QWidget *parent);

    // Shows the window modally; mrOk (1) or mrCancel (2).
    int ShowModal();

    void done(int result) override;

private:
    QString placeName_;
};

} // namespace database
