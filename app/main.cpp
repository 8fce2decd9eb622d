// Lumadex: opens the database session on the user's data folder and shows
// the main window.

#include "data/ShippedSchema.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Session.h"
#include "platform/ui/Application.h"

#include <QLabel>
#include <QMainWindow>

int main(int argc, char **argv)
{
    ui::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumadex"));

    db::Session session;
    session.setShippedSchema(QStringLiteral("Photo"), data::shippedSchema());
    QString status;
    ui::guard(app.messages(), [&] {
        db::Database &database = session.database(QStringLiteral("Photo"));
        status = QStringLiteral("%1\n%2 tables").arg(database.path()).arg(database.tableNames().size());
    });

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Lumadex"));
    window.setCentralWidget(new QLabel(status.isEmpty() ? QStringLiteral("No data file") : status));
    window.resize(640, 400);
    window.show();
    QObject::connect(&app, &QApplication::lastWindowClosed, &app, &QApplication::quit);
    return app.exec();
}
