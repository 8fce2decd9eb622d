/*
 * Supplies the fixture that the database page tests share. PhotoTab stands in for the main
 * window's controls, and PagesTest builds DatabasePages and the database list over PhotoTest's
 * data module, session and message answerer, attaching the list to the pages in its constructor.
 * makeDatabase replaces any entry of the same name, so a database can be remade with other
 * settings. The static answers drive the prompt and the list with key presses and clicks, as a
 * user would.
 */
#pragma once
// The database tab's controls, the database pages on the data module of PhotoTest, the
// database list, and the modal windows answered by the test.

#include "database/model/PhotoDatabase.h"
#include "database/model/PhotoPassword.h"
#include "database/pages/DatabasePages.h"
#include "database/pages/FormDBList.h"
#include "database/pages/FormPassword.h"
#include "platform/dataui/DBGrid.h"
#include "platform/ui/StatusBar.h"
#include "tests/database/model/PhotoFixture.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/RecordingLog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

// Lets GoogleTest print QString values in failure messages as quoted text.
inline void PrintTo(const QString &text, std::ostream *out) { *out << '"' << text.toStdString() << '"'; }

// The controls the main window's frame gives the database tab.
struct PhotoTab {
    QWidget root;
    QLineEdit *EditDBName = new QLineEdit(QStringLiteral("Sample"), &root);
    QPushButton *Button17 = new QPushButton(&root);
    QTabWidget *PagePhoto = new QTabWidget(&root);
    // The four pages start without a parent; addTab in the constructor reparents them, so from
    // then on the tab widget under root owns them.
    QWidget *pages[4] = {new QWidget, new QWidget, new QWidget, new QWidget};

    PhotoTab()
    {
        for (QWidget *page : pages)
            PagePhoto->addTab(page, {});
    }
    // The order is the name box, Button17, the tab widget, then the four pages.
    database::PhotoTabControls controls()
    {
        return {*EditDBName, *Button17, *PagePhoto, *pages[0], *pages[1], *pages[2], *pages[3]};
    }
};

class PagesTest : public PhotoTest {
protected:
    PagesTest() { pages.setDatabaseList(&list); }

    // A catalogued database with user fields "F1".."Fn", its password and storage mode.
    void makeDatabase(const QString &name, int userFields, const QString &password = {}, bool indexMode = false)
    {
        // Each user field is given as {"F<i>", "A", 8}; zero fields makes a database with only the
        // fixed fields.
        QList<ItemSpec> specs;
        for (int i = 1; i <= userFields; ++i)
            specs.append({QStringLiteral("F%1").arg(i), "A", 8});
        createDatabase(name, specs);
        // Any entry under the name is removed first, so the catalogue ends with one entry that
        // carries this password and mode.
        dm.DeleteCatalogueEntry(name);
        dm.AddCatalogueEntry(name, password, indexMode);
    }

    // Answers for the password prompt and the database list.
    static support::ModalDriver::Answer typePassword(const QString &text)
    {
        return [text](QDialog &shown) {
            auto &prompt = dynamic_cast<database::TFormPassword &>(shown);
            prompt.EditPassword->setText(text);
            // Return submits the prompt with whatever text was typed.
            QTest::keyClick(prompt.EditPassword, Qt::Key_Return);
        };
    }
    static support::ModalDriver::Answer cancelPrompt()
    {
        return [](QDialog &shown) { dynamic_cast<database::TFormPassword &>(shown).Button1->click(); };
    }
    static support::ModalDriver::Answer chooseRow(int row)
    {
        return [row](QDialog &shown) {
            auto &dbList = dynamic_cast<database::TFormDBList &>(shown);
            // Moves the current row, then presses Return to choose it.
            dbList.DBGrid1->setCurrentIndex(dbList.DBGrid1->model()->index(row, 0));
            QTest::keyClick(dbList.DBGrid1, Qt::Key_Return);
        };
    }
    static support::ModalDriver::Answer escapeList()
    {
        return [](QDialog &shown) {
            QTest::keyClick(dynamic_cast<database::TFormDBList &>(shown).DBGrid1, Qt::Key_Escape);
        };
    }

    // Name in item slot n of the photo model; the tests expect it to be empty for an unbound slot.
    QString slot(int n) const { return photo.ItemName(n); }
    // Text of the status bar's first panel.
    QString stb() const { return STB.panel(0).text(); }

    PhotoTab tab;
    support::RecordingLog log;
    ui::StatusBar STB{{100, 85}};
    database::PhotoDatabase photo;
    // Declared after tab, log, STB and photo, which it is built from, so those exist before it.
    database::DatabasePages pages{tab.controls(), log, STB, messages, dm, photo};
    database::TFormDBList list{dm.TaIndex, session.database(database::kPhotoAlias)};
    support::ModalDriver modals;
};
