/*
 * Checks the two database windows against the settings file: where TFormPassword and TFormDBList
 * first appear, that closing one writes its place under core::kWindowSection, and that the next
 * one made reads that place back. It then checks that the list shows the catalogue names in order
 * and that its current row is the choice.
 */
#include "tests/database/pages/PagesFixture.h"

#include "core/CheckSetting.h"
#include "platform/settings/IniFile.h"

#include <QFile>
#include <memory>

namespace {

class DatabaseWindowsTest : public PagesTest {
protected:
    // Removes the settings file before each test so every window starts from its design place, not
    // from one left by an earlier test.
    DatabaseWindowsTest() { QFile::remove(settings::IniFile::defaultPath()); }
};

// Each window starts at its design place, writes its place when it closes, and the next one
// made starts there.
TEST_F(DatabaseWindowsTest, EachWindowKeepsItsPlaceInTheSettings)
{
    struct Case {
        QString prefix;
        QRect design;
        // make builds a fresh window on each call, so the second window made reads what the first
        // one wrote.
        std::function<std::unique_ptr<QDialog>()> make;
    } cases[] = {
        {"fmPassword", {273, 125, 282, 134}, [] { return std::make_unique<database::TFormPassword>(); }},
        {"fmDBList", {209, 54, 188, 341},
         [this] { return std::make_unique<database::TFormDBList>(dm.TaIndex, session.database("Photo")); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.prefix.toStdString());
        std::unique_ptr<QDialog> window = c.make();
        EXPECT_EQ(QRect(window->pos(), window->size()), c.design);
        window->move(150, 140);
        window->resize(300, 360);
        // Closing by reject is enough to write the place.
        window->reject();

        const settings::IniFile ini;
        // Each key is the prefix, a dot and the field, e.g. fmPassword.Left, and each value is the
        // number as text.
        const QString values[] = {"Left", "Top", "Width", "Height"};
        const int expected[] = {150, 140, 300, 360};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(ini.ReadString(core::kWindowSection, c.prefix + "." + values[i], {}),
                      QString::number(expected[i]));
        window = c.make();
        EXPECT_EQ(QRect(window->pos(), window->size()), QRect(150, 140, 300, 360));
    }
}

TEST_F(DatabaseWindowsTest, TheListShowsTheCatalogueNamesAndItsCurrentRowIsTheChoice)
{
    makeDatabase("Archive", 1);
    makeDatabase("Travel", 1);
    dm.TaIndex.Open();
    QStringList shown;
    modals.queue([&shown](QDialog &window) {
        auto &dbList = dynamic_cast<database::TFormDBList &>(window);
        QAbstractItemModel &rows = *dbList.DBGrid1->model();
        for (int row = 0; row < rows.rowCount(); ++row)
            shown << rows.index(row, 0).data().toString();
        // A double click comes after the first click's press and release.
        const QPoint travel = dbList.DBGrid1->visualRect(rows.index(2, 0)).center();
        QTest::mouseClick(dbList.DBGrid1->viewport(), Qt::LeftButton, {}, travel);
        QTest::mouseDClick(dbList.DBGrid1->viewport(), Qt::LeftButton, {}, travel);
    });
    EXPECT_EQ(list.ShowModal(), ui::mrOk);
    // Rows come sorted by name, so Travel, made last, is row 2.
    EXPECT_EQ(shown, QStringList({"Archive", "Sample", "Travel"}));
    EXPECT_EQ(dm.TaIndex.FieldByName(database::kNameField).AsString(), "Travel");

    // Button1 closes the list with mrCancel.
    modals.queue([](QDialog &window) { dynamic_cast<database::TFormDBList &>(window).Button1->click(); });
    EXPECT_EQ(list.ShowModal(), ui::mrCancel);
}

} // namespace
