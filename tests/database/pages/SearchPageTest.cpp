// The search page on the shipped sample database (分類, タイトル, ファイル名, 説明), searched
// from its own controls, with pictures made by the test.

#include "database/model/DatabaseMaker.h"
#include "database/model/PhotoDatabase.h"
#include "database/model/PhotoLookup.h"
#include "database/model/PictureRegistrar.h"
#include "database/pages/PhotoSources.h"
#include "database/pages/RecordPage.h"
#include "database/pages/SearchPage.h"
#include "database/pages/SearchWindows.h"
#include "kit/ExtArr.h"
#include "kit/StdArr.h"
#include "platform/dataui/DBGrid.h"
#include "platform/dataui/NavigatorBar.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/StatusBar.h"
#include "tests/database/pages/PagesFixture.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/OtherConnection.h"
#include "tests/support/RecordingLog.h"
#include "tests/support/pictures/TestPictures.h"
#include "viewers/LmMulti.h"
#include "viewers/PictureControl.h"
#include "viewers/ViewWindows.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace database;

namespace {

// Drives the search page of the photo database through its own slot buttons, keyword edits, radio
// groups, grid clicks and menu actions, and checks the hits, the hit picture panel, the record
// table's position and the multi view. The fixture builds a photo database, a record page, a multi
// view and a status bar, and hands them to a SearchPage that takes over the placeholder grid of a
// mock search tab. Helpers insert records, with an optional picture row, and answer the modal
// field chooser before it opens. A search runs from the page's timer, so tests wait for that timer
// to stop before reading the grid.
const QString kSample = QStringLiteral("Sample");
const QString kGroup = QStringLiteral("分類");
const QString kTitle = QStringLiteral("タイトル");
const QString kPath = QStringLiteral("ファイル名");

QByteArray jpegOf(QColor colour)
{
    // The 64 x 48 size gives a 4:3 picture, which fixes the panel size checked when stretching in
    // proportion.
    QImage image(QSize(64, 48), QImage::Format_RGB32);
    image.fill(colour);
    return picture_test::Encode(image, "JPEG");
}

bool near(QRgb seen, QColor wanted)
{
    // JPEG is lossy, so each channel may be off by up to 15. A red decoded as (250, 3, 2) still
    // passes, since 255 - 250 = 5 < 16.
    return std::abs(qRed(seen) - wanted.red()) < 16 && std::abs(qGreen(seen) - wanted.green()) < 16 &&
           std::abs(qBlue(seen) - wanted.blue()) < 16;
}

// The frame's search page: a grid with its stored widths, which the page takes over.
struct SearchTab {
    // The tab widget the page is placed on. It owns the placeholder grid through Qt parenting.
    QWidget TabKensaku;
    QTableView *placeholder = new QTableView(&TabKensaku);
    SearchTab()
    {
        // Six columns give every width a column to hold. The widths 40 to 45 differ by column, so
        // a check on column 0 (40) or column 5 (45) shows each width carried over to its own
        // column.
        placeholder->setModel(new QStandardItemModel(0, 6, placeholder));
        for (int column = 0; column < 6; ++column)
            placeholder->setColumnWidth(column, 40 + column);
        (new QVBoxLayout(&TabKensaku))->addWidget(placeholder);
    }
};

// Members are built in declaration order, and each is passed to those declared after it. The tab,
// record page and multi view must therefore come before the search page that takes them.
class SearchPageTest : public PhotoTest {
protected:
    // Opens the sample table with false as the second argument, which the index-mode tests set to
    // true. The photo database binds its user fields to the record table before the record page
    // and the search page bind theirs.
    SearchPageTest()
    {
        attach(kSample);
        photo.setOpened(kSample, false);
        photo.BindUserFields(dm.TaPhoto);
        page.BindUserFields();
        search.BindUserFields(true);
        search.setFileListStretch(&fileListStretch);
    }

    // Posts one record, and a picture row under the same serial only when jpeg is not empty. An
    // empty jpeg therefore leaves a record with no picture row, which several tests rely on.
    void addHit(int serial, const QString &group, const QString &title, const QByteArray &jpeg = {},
                QString path = {})
    {
        // With no path given, serial 3 gets "p3.jpg". The multi view shows this path in a label
        // such as "t3 p3.jpg".
        if (path.isEmpty())
            path = QStringLiteral("p%1.jpg").arg(serial);
        dm.TaPhoto.Insert();
        dm.TaPhoto.FieldByName(kSerialField).setAsInteger(serial);
        dm.TaPhoto.FieldByName(kPictureTypeField).setAsString(QStringLiteral("JPEG"));
        dm.TaPhoto.FieldByName(kGroup).setAsString(group);
        dm.TaPhoto.FieldByName(kTitle).setAsString(title);
        dm.TaPhoto.FieldByName(kPath).setAsString(path);
        dm.TaPhoto.Post();
        if (jpeg.isEmpty())
            return;
        dm.TaGazou.Insert();
        dm.TaGazouIntegerField().setAsInteger(serial);
        dm.TaGazouBlobField().setAsBytes(jpeg);
        dm.TaGazou.Post();
    }
    // Serials 1 and 3 are in group fruit, and serials 1 and 4 have "apple" in the title. These
    // overlaps are what the junction checks count on.
    void addFruit()
    {
        addHit(1, "fruit", "red apple");
        addHit(2, "thing", "red car");
        addHit(3, "fruit", "green pear");
        addHit(4, "thing", "apple box");
    }

    // Chooses field k of the chooser for a slot through its button, and types the keyword.
    void setSlot(int slot, int k, const QString &keyword)
    {
        // The chooser is modal, so its click does not return until it closes. The answer must be
        // queued first; it picks row k and confirms with Return.
        modals.queue([k](QDialog &shown) {
            auto &chooser = dynamic_cast<TFormPopJouken &>(shown);
            chooser.ListBox->setCurrentRow(k);
            QTest::keyClick(chooser.ListBox, Qt::Key_Return);
        });
        search.ArButtonKensaku->GetCntrl(slot)->click();
        // Fails at once if the chooser never opened to take the queued answer.
        ASSERT_TRUE(modals.allAnswered());
        search.ArEditKeyword->GetCntrl(slot)->setText(keyword);
    }
    // Clicks a control that starts a search: the popup is up until the search has run.
    void runFrom(QAbstractButton *control)
    {
        control->click();
        EXPECT_TRUE(search.FormPopKensaku->isVisible());
        // Waits at most 2000 ms for the search timer to finish. The popup checks before and after
        // this wait show that the search ran through the timer.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !search.TimerKensaku.isActive(); }, 2000));
        EXPECT_FALSE(search.FormPopKensaku->isVisible());
    }
    QList<int> gridSerials()
    {
        // Sync brings the grid's model up to the query before the rows are read. Column 0 holds
        // the serial.
        search.DqPhoto.Sync();
        QList<int> serials;
        const QAbstractItemModel &model = *search.DBGridQuery->model();
        for (int row = 0; row < model.rowCount(); ++row)
            serials << model.index(row, 0).data().toInt();
        return serials;
    }
    QPoint onRow(int row) const
    {
        // Centre of the row's first cell, in the viewport coordinates that mouse and context-menu
        // events take.
        return search.DBGridQuery->visualRect(search.DBGridQuery->model()->index(row, 0)).center();
    }
    void clickRow(int row) { QTest::mouseClick(search.DBGridQuery->viewport(), Qt::LeftButton, {}, onRow(row)); }
    // A right click opens the result's menu, as the user does before choosing its command.
    void rightClickRow(int row)
    {
        // A context-menu event needs both the local and the global position. The menu is closed
        // right after, so tests trigger its actions themselves.
        QContextMenuEvent rightClick(QContextMenuEvent::Mouse, onRow(row),
                                     search.DBGridQuery->viewport()->mapToGlobal(onRow(row)));
        QApplication::sendEvent(search.DBGridQuery->viewport(), &rightClick);
        search.PopQuery->close();
    }
    // True only while both the record table and the picture table still hold the serial.
    bool hasRecordAndPicture(int serial) { return dm.LocatePhoto(serial) && lookup.LocatePicture(serial); }
    void selectHit(int row)
    {
        // Only moves the current index. Tests call ShowSearchHitPicture afterwards when they need
        // the hit's picture.
        search.DBGridQuery->setCurrentIndex(search.DBGridQuery->model()->index(row, 0));
        search.DqPhoto.Sync();
    }
    // Panel 0 holds the search and delete status texts checked below.
    QString status() const { return STB.panel(0).text(); }
    // The roads that read the record table: a search, a hit shown, the record page's navigator.
    void searchAndWalkTheRecordPage()
    {
        addFruit();
        // Row 1 of this unfiltered search is then shown, and the record page's navigator steps
        // through the records. Each path opens a read on the record table.
        runFrom(search.Button10);
        selectHit(1);
        search.ShowSearchHitPicture();
        page.DBNavigator5->First->click();
        page.DBNavigator5->Next->click();
    }

    PhotoDatabase photo;
    // Sources and search both work on the photo alias's database of the fixture's session.
    PhotoSources sources{dm, session.database(kPhotoAlias)};
    ui::StatusBar STB{{200, 200}};
    support::RecordingLog log;
    viewers::ViewWindows viewWindows{log};
    QWidget TabGazou;
    RecordPage page{dm, sources, photo, messages, STB, log, viewWindows, TabGazou};
    viewers::TFormMulti FormMulti{log, messages};
    // The search page reads this checkbox through setFileListStretch when it fills the multi view.
    QCheckBox fileListStretch;
    // Must stay declared before search, which takes its widget and placeholder grid.
    SearchTab tab;
    SearchPage search{dm, session.database(kPhotoAlias), photo, page, FormMulti, messages, STB,
                      tab.TabKensaku, *tab.placeholder};
    // Answers modal dialogs in the order their answers were queued.
    support::ModalDriver modals;
    // Used only to position the picture table on a serial. Its message callback does nothing.
    PhotoLookup lookup{dm, [](const QString &) {}};
};

TEST_F(SearchPageTest, SlotsCombineByTheChosenJunctionInTheChosenOrder)
{
    addFruit();
    EXPECT_EQ(search.DBGridQuery->columnWidth(0), 40) << "the stored widths carry over";
    EXPECT_EQ(search.DBGridQuery->columnWidth(5), 45);

    // Row 1 of the chooser is the title field, as the button text checked next shows.
    setSlot(0, 1, "apple");
    EXPECT_EQ(search.ArButtonKensaku->GetCntrl(0)->text(), kTitle);
    EXPECT_EQ(search.ArButtonKensaku->GetCntrl(0)->palette().color(QPalette::ButtonText), QColor(Qt::blue));
    // The chooser offers four fields.
    EXPECT_EQ(search.FormPopJouken->ListBox->count(), 4);
    // A cancelled chooser leaves its slot without a field.
    modals.queue([](QDialog &shown) { dynamic_cast<TFormPopJouken &>(shown).Button1->click(); });
    search.ArButtonKensaku->GetCntrl(3)->click();
    EXPECT_EQ(search.ArButtonKensaku->GetCntrl(3)->text(), "（項目）");
    EXPECT_EQ(search.SlotField(3), "");
    search.ArEditKeyword->GetCntrl(3)->setText("car");
    // Slot 1 has a keyword but no field, slot 2 a field and a keyword.
    search.ArEditKeyword->GetCntrl(1)->setText("car");
    setSlot(2, 0, "fruit");

    const auto expectHits = [this](const QList<int> &serials) {
        EXPECT_EQ(gridSerials(), serials);
        EXPECT_EQ(search.HitCount(), serials.size());
        EXPECT_EQ(search.LabelCt->text(), QString::number(serials.size()));
        EXPECT_EQ(status(), "検索終了");
    };
    // AND: title contains "apple" (1, 4) and group is "fruit" (1, 3). Only serial 1 meets both.
    runFrom(search.Button10);
    expectHits({1});
    // OR: serials 1 and 4 by title, plus 1 and 3 by group, give {1, 3, 4}.
    search.RadioJouken->findChildren<QRadioButton *>().at(1)->click();
    EXPECT_FALSE(search.TimerKensaku.isActive()) << "the junction alone starts nothing";
    runFrom(search.Button10);
    expectHits({1, 3, 4});
    // Clicking the order checkbox starts a search by itself and reverses the order to {4, 3, 1}.
    runFrom(search.CheckShoujun);
    expectHits({4, 3, 1});

    search.RadioJouken->findChildren<QRadioButton *>().at(0)->click();
    // No title contains "plum", so AND gives no hit. The count label reads "0" here, unlike the
    // blank label after a refusal.
    search.ArEditKeyword->GetCntrl(0)->setText("plum");
    runFrom(search.Button10);
    EXPECT_EQ(gridSerials(), QList<int>());
    EXPECT_EQ(search.LabelCt->text(), "0");
    EXPECT_EQ(status(), "検索該当なし");

    // Clearing resets every slot's field, caption, colour and keyword, blanks the count and
    // empties the grid.
    search.Button9->click();
    for (int slot = 0; slot < 4; ++slot) {
        EXPECT_EQ(search.ArButtonKensaku->GetCntrl(slot)->text(), "（項目）");
        EXPECT_EQ(search.ArEditKeyword->GetCntrl(slot)->text(), "");
        EXPECT_EQ(search.SlotField(slot), "");
    }
    EXPECT_EQ(search.ArButtonKensaku->GetCntrl(0)->palette().color(QPalette::ButtonText), QColor(Qt::black));
    EXPECT_EQ(search.LabelCt->text(), "");
    EXPECT_EQ(search.DBGridQuery->model()->rowCount(), 0);

    // No slot used: every record, in the order chosen.
    search.CheckShoujun->setChecked(true);
    QRadioButton *byTitle = search.RadioHyouji2->findChildren<QRadioButton *>().at(2);
    EXPECT_EQ(byTitle->text(), kTitle);
    runFrom(byTitle);
    // Titles in order: apple box (4), green pear (3), red apple (1), red car (2).
    EXPECT_EQ(gridSerials(), (QList<int>{4, 3, 1, 2}));
}

TEST_F(SearchPageTest, RefusedSearchClosesThePopupAndLeavesNoResult)
{
    addFruit();
    runFrom(search.Button10);
    ASSERT_EQ(search.HitCount(), 4);

    // Points the photo database at a table name the file does not hold, so the next search is
    // refused with one message.
    photo.setOpened(QStringLiteral("Gone"), false);
    runFrom(search.Button10);
    ASSERT_EQ(answerer.asked().size(), 1);
    EXPECT_EQ(search.HitCount(), 0);
    // A refused search blanks the count label instead of showing "0", and closes the query.
    EXPECT_EQ(search.LabelCt->text(), "");
    EXPECT_FALSE(dm.QuPhoto.Active());
    EXPECT_EQ(search.DBGridQuery->model()->rowCount(), 0);
}

TEST_F(SearchPageTest, ClickedHitShowsItsPictureAndMovesTheRecordTable)
{
    addHit(1, "a", "one", jpegOf(Qt::red));
    addHit(2, "a", "two", jpegOf(Qt::blue));
    // Serial 3 has no picture row.
    addHit(3, "a", "no picture row");
    runFrom(search.Button10);
    // Stretch and proportion are both on, so the panel scales the 64 x 48 picture to 195 x 146.
    page.CheckStretch2->setChecked(true);
    page.CheckHiritsu2->setChecked(true);

    // Row 1 is serial 2 (blue). Showing it also moves the record table to serial 2.
    selectHit(1);
    search.ShowSearchHitPicture();
    EXPECT_TRUE(near(search.ImageKensaku->picture().pixel(5, 5), Qt::blue));
    EXPECT_EQ(search.PanelKensaku->size(), QSize(195, 146)); // 64 x 48 in proportion
    EXPECT_EQ(dm.TaPhoto.FieldByName(kSerialField).AsInteger(), 2);

    // The panel holds the picture of the hit selected in the grid.
    EXPECT_TRUE(search.ShowsSelectedHit());
    EXPECT_TRUE(near(search.ImageKensaku->picture().pixel(5, 5), Qt::blue));

    // Row 2 is serial 3, which has no picture row. Neither the panel nor the record table moves.
    selectHit(2);
    search.ShowSearchHitPicture();
    EXPECT_TRUE(near(search.ImageKensaku->picture().pixel(5, 5), Qt::blue)) << "a missing row changes nothing";
    EXPECT_EQ(dm.TaPhoto.FieldByName(kSerialField).AsInteger(), 2);
    EXPECT_FALSE(search.ShowsSelectedHit()) << "the panel's picture is another hit's";

    // A right click shows its row's hit before the menu opens.
    const QPoint onFirstRow = search.DBGridQuery->visualRect(search.DBGridQuery->model()->index(0, 0)).center();
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, onFirstRow,
                                 search.DBGridQuery->viewport()->mapToGlobal(onFirstRow));
    QApplication::sendEvent(search.DBGridQuery->viewport(), &rightClick);
    search.PopQuery->close();
    EXPECT_TRUE(near(search.ImageKensaku->picture().pixel(5, 5), Qt::red));
    EXPECT_EQ(dm.TaPhoto.FieldByName(kSerialField).AsInteger(), 1);
}

TEST_F(SearchPageTest, IndexModeHitLoadsItsPathOrSaysItIsNotFound)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("green.jpg"));
    picture_test::WriteFile(file, jpegOf(Qt::green));
    // In index mode the picture is read from the record's path, not from the picture table.
    addHit(1, "a", "file", {}, file);
    // A web address is not loaded as a file. Its hit gets the not-found message and leaves the
    // panel and record table on serial 1.
    addHit(2, "a", "web", {}, QStringLiteral("http://127.0.0.1/x.jpg"));
    photo.setOpened(kSample, true);
    runFrom(search.Button10);

    selectHit(0);
    search.ShowSearchHitPicture();
    EXPECT_TRUE(near(search.ImageKensaku->picture().pixel(5, 5), Qt::green));
    EXPECT_TRUE(answerer.asked().isEmpty());

    selectHit(1);
    search.ShowSearchHitPicture();
    EXPECT_EQ(answerer.texts(), QStringList{"画像が見つかりません"});
    EXPECT_TRUE(near(search.ImageKensaku->picture().pixel(5, 5), Qt::green));
    EXPECT_EQ(dm.TaPhoto.FieldByName(kSerialField).AsInteger(), 1);
}

// Index-mode hits whose paths name no readable picture file leave their cells empty, without a
// word, and nothing is read from them; the hit's own picture says it is not found, as any other.
TEST_F(SearchPageTest, IndexModePathsThatNameNoPictureToReadAreNeverWaitedOn)
{
    QTemporaryDir folder;
    // Builds files of several kinds under the folder. Each entry's what names it in trace output
    // and is stored as the record's title.
    const std::vector<support::HostileFile> hostile = support::MakeHostileFiles(folder.path());
    for (std::size_t i = 0; i < hostile.size(); ++i)
        addHit(int(i) + 1, "a", hostile[i].what, {}, hostile[i].path);
    photo.setOpened(kSample, true);
    runFrom(search.Button10);
    // Fires if a read blocks on the pipe named pipe.jpg. The byte counter taken next bounds how
    // much all reads took in.
    const support::PipeWatchdog watchdog(folder.filePath("pipe.jpg"));
    const qint64 before = support::BytesReadSoFar();

    // Both stretch settings of the file list take the same path, and neither may fill a cell.
    for (const bool stretch : {false, true}) {
        SCOPED_TRACE(stretch);
        fileListStretch.setChecked(stretch);
        search.FillMultiView();
        for (std::size_t cell = 0; cell < hostile.size(); ++cell)
            EXPECT_TRUE(FormMulti.ArImage->GetCntrl(int(cell))->picture().isNull()) << hostile[cell].what;
    }
    EXPECT_TRUE(answerer.asked().isEmpty());
    for (std::size_t row = 0; row < hostile.size(); ++row) {
        SCOPED_TRACE(hostile[row].what);
        // Cleared per row, so each hit must give exactly one not-found message of its own.
        answerer.clear();
        selectHit(int(row));
        search.ShowSearchHitPicture();
        EXPECT_EQ(answerer.texts(), QStringList{"画像が見つかりません"});
    }
    EXPECT_FALSE(watchdog.Fired()) << "blocked on the pipe";
    // 64 << 10 is 65536 bytes, 64 KiB in all across every hostile file.
    EXPECT_LT(support::BytesReadSoFar() - before, 64 << 10);
}

TEST_F(SearchPageTest, FillMultiViewLaysHitsIntoCellsFromTheirPictureRows)
{
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue};
    for (int i = 0; i < 3; ++i)
        addHit(i + 1, "g", QStringLiteral("t%1").arg(i + 1), jpegOf(colours[i]));
    addHit(4, "g", "no picture row");
    addHit(5, "g", "after the gap", jpegOf(Qt::yellow));
    QImage earlier(QSize(8, 8), QImage::Format_RGB32);
    earlier.fill(Qt::white);
    // Cells 3 and 4 are first given a white picture and the label "earlier", so a cell left
    // unfilled is seen to keep them.
    for (int cell = 3; cell < 5; ++cell) {
        FormMulti.SetCellPicture(cell, earlier, false);
        FormMulti.SetCellTitle(cell, "earlier");
    }
    photo.setRecordPageReady(true);
    runFrom(search.Button10);

    search.FillMultiView();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(near(FormMulti.ArImage->GetCntrl(i)->picture().pixel(2, 2), colours[i]));
        // Each label is the title and the path, for example "t2 p2.jpg" for serial 2.
        EXPECT_EQ(FormMulti.ArLabel->GetCntrl(i)->text(), QStringLiteral("t%1 p%1.jpg").arg(i + 1));
    }
    // The hit without a picture row ends the filling: the cells after it keep what they had.
    for (int cell = 3; cell < 5; ++cell) {
        EXPECT_TRUE(near(FormMulti.ArImage->GetCntrl(cell)->picture().pixel(2, 2), Qt::white));
        EXPECT_EQ(FormMulti.ArLabel->GetCntrl(cell)->text(), "earlier");
    }
    EXPECT_TRUE(photo.RecordPageReady());
    // The record table is left on serial 4, the hit whose missing picture row stopped the filling.
    EXPECT_EQ(dm.TaPhoto.FieldByName(kSerialField).AsInteger(), 4);
}

// The page keeps its decodes for the hit panel and the grid, until a write to the file.
TEST_F(SearchPageTest, AReplacedPictureShowsAnewOnThePageAndInTheGrid)
{
    addHit(1, "a", "one", jpegOf(Qt::red));
    fileListStretch.setChecked(true);
    runFrom(search.Button10);
    const auto shown = [&](const QColor &colour) {
        selectHit(0);
        search.ShowSearchHitPicture();
        EXPECT_TRUE(near(search.ImageKensaku->picture().pixel(2, 2), colour));
        search.FillMultiView();
        EXPECT_TRUE(near(FormMulti.ArImage->GetCntrl(0)->picture().pixel(2, 2), colour));
    };
    shown(Qt::red);

    // Positions the picture table on serial 1 so that Edit changes that row's blob.
    ASSERT_TRUE(lookup.LocatePicture(1));
    dm.TaGazou.Edit();
    dm.TaGazouBlobField().setAsBytes(jpegOf(Qt::blue));
    dm.TaGazou.Post();
    // Both the panel and the multi view must decode the new blue blob, not keep the red one.
    shown(Qt::blue);
}

TEST_F(SearchPageTest, FillMultiViewBeforeAnySearchLaysNothing)
{
    addHit(1, "g", "t1", jpegOf(Qt::red));
    photo.setRecordPageReady(true);
    // With no search run there is no result to walk. The call returns without touching any cell or
    // asking anything.
    EXPECT_NO_THROW(search.FillMultiView());
    EXPECT_TRUE(FormMulti.ArImage->GetCntrl(0)->picture().isNull());
    EXPECT_TRUE(FormMulti.ArLabel->GetCntrl(0)->text().isEmpty());
    EXPECT_TRUE(answerer.asked().isEmpty());
}

TEST_F(SearchPageTest, FillMultiViewTakesAtMostSixtyHits)
{
    const QByteArray jpeg = jpegOf(Qt::gray);
    // Sixty-one records, one more than the cells the multi view fills.
    for (int serial = 1; serial <= 61; ++serial)
        addHit(serial, "g", QStringLiteral("t%1").arg(serial), jpeg);
    runFrom(search.Button10);

    search.FillMultiView();
    // Cell 59 is the sixtieth cell and holds serial 60.
    EXPECT_EQ(FormMulti.ArLabel->GetCntrl(59)->text(), "t60 p60.jpg");
    EXPECT_EQ(dm.TaPhoto.FieldByName(kSerialField).AsInteger(), 60);
    EXPECT_EQ(dm.QuPhoto.FieldByName(kSerialField).AsInteger(), 61) << "the result stands after the last hit laid";
}

// Two searches with as many hits: the grid shows the second one's, and what a row does is done
// to the record whose serial it shows.
TEST_F(SearchPageTest, ARowActsOnTheHitItShowsAfterASearchOfAsManyHits)
{
    addHit(1, "fruit", "red apple", jpegOf(Qt::red));
    addHit(2, "thing", "blue car", jpegOf(Qt::blue));
    addHit(3, "fruit", "green pear", jpegOf(Qt::green));
    addHit(4, "thing", "yellow box", jpegOf(Qt::yellow));
    tab.TabKensaku.show();
    // Row 0 of the chooser is the group field. "fruit" hits serials 1 and 3, and a click on row 1
    // shows serial 3.
    setSlot(0, 0, "fruit");
    runFrom(search.Button10);
    ASSERT_EQ(gridSerials(), (QList<int>{1, 3}));
    clickRow(1);

    search.ArEditKeyword->GetCntrl(0)->setText("thing");
    // "thing" also gives two hits, 2 and 4. The grid must show these, and the panel is emptied by
    // the new search.
    runFrom(search.Button10);
    EXPECT_TRUE(search.ImageKensaku->picture().isNull()) << "no hit is clicked yet";
    const QAbstractItemModel &grid = *search.DBGridQuery->model();
    EXPECT_EQ(grid.index(0, 0).data().toInt(), 2);
    EXPECT_EQ(grid.index(1, 0).data().toInt(), 4);
    // Column 2 holds the title.
    EXPECT_EQ(grid.index(1, 2).data().toString(), "yellow box");

    clickRow(1);
    EXPECT_TRUE(near(search.ImageKensaku->picture().pixel(5, 5), Qt::yellow));
    EXPECT_EQ(dm.TaPhoto.FieldByName(kSerialField).AsInteger(), 4);
    // Right-clicking row 0 shows serial 2, so the delete that follows removes serial 2 from both
    // tables and leaves 1, 3 and 4.
    rightClickRow(0);
    EXPECT_TRUE(search.ShowsSelectedHit());
    EXPECT_TRUE(near(search.ImageKensaku->picture().pixel(5, 5), Qt::blue));
    search.Delete3->trigger();
    EXPECT_FALSE(dm.LocatePhoto(2));
    EXPECT_FALSE(lookup.LocatePicture(2));
    for (int serial : {1, 3, 4})
        EXPECT_TRUE(hasRecordAndPicture(serial)) << serial;
    search.Button9->click();
    EXPECT_TRUE(search.ImageKensaku->picture().isNull());
}

// After a switch the page shows no picture of the database open before, and the hits still
// listed from it act on nothing of the database open now, which may use the same serials.
TEST_F(SearchPageTest, ASwitchLeavesNothingOfTheDatabaseOpenBefore)
{
    const QString other = QStringLiteral("Other");
    const QString empty = QStringLiteral("Empty");
    // Both callbacks of the maker do nothing.
    DatabaseMaker maker{dm, [](const QString &) {}, [](const QString &) {}};
    PhotoTab photoTab;
    DatabasePages pages{photoTab.controls(), log, STB, messages, dm, photo};
    // Lets the search page react to each switch made through pages.
    search.followSwitches(pages);
    for (const QString &name : {other, empty})
        ASSERT_TRUE(maker.CreateDatabase({name}));
    ASSERT_TRUE(pages.SwitchDatabase(other));
    // Other and Sample both hold serials 1 and 2, with different pictures. A hit that acted on the
    // open database by serial would therefore show or delete the wrong record.
    addHit(1, "o", "other one", jpegOf(Qt::green));
    addHit(2, "o", "other two", jpegOf(Qt::yellow));
    ASSERT_TRUE(pages.SwitchDatabase(kSample));
    addHit(1, "s", "sample one", jpegOf(Qt::red));
    addHit(2, "s", "sample two", jpegOf(Qt::blue));
    tab.TabKensaku.show();
    FormMulti.SetCellTitle(0, "earlier");

    for (const QString &name : {other, empty}) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(pages.SwitchDatabase(kSample));
        runFrom(search.Button10);
        clickRow(1);
        ASSERT_TRUE(near(search.ImageKensaku->picture().pixel(5, 5), Qt::blue));

        ASSERT_TRUE(pages.SwitchDatabase(name));
        // A switch empties the panel at once.
        EXPECT_TRUE(search.ImageKensaku->picture().isNull());
        ASSERT_EQ(gridSerials(), (QList<int>{1, 2})) << "the hits stay listed until the next search";
        clickRow(1);
        rightClickRow(1);
        EXPECT_TRUE(search.ImageKensaku->picture().isNull());
        EXPECT_FALSE(search.ShowsSelectedHit());
        // After the switch, the click, the right click, the delete and the multi-view fill all act
        // on nothing. Other's serial 2 survives, and cell 0 keeps "earlier".
        search.Delete3->trigger();
        search.FillMultiView();
        EXPECT_EQ(FormMulti.ArLabel->GetCntrl(0)->text(), "earlier");
        // Empty never had serial 2, so false is expected there.
        EXPECT_EQ(hasRecordAndPicture(2), name == other);

        // The database's own hits act on it.
        runFrom(search.Button10);
        // A new search lists the open database's own records: Other's serials 1 and 2, or none in
        // Empty.
        EXPECT_EQ(gridSerials(), name == other ? (QList<int>{1, 2}) : QList<int>());
        if (name == other) {
            clickRow(1);
            EXPECT_TRUE(search.ShowsSelectedHit());
            EXPECT_TRUE(near(search.ImageKensaku->picture().pixel(5, 5), Qt::yellow));
        }
    }
}

TEST_F(SearchPageTest, DeletedHitStaysListedUntilTheNextSearch)
{
    addHit(1, "a", "one", jpegOf(Qt::red));
    addHit(2, "a", "two", jpegOf(Qt::blue));
    runFrom(search.Button10);
    selectHit(0);

    // The delete removes the record and its picture row, but the grid keeps listing it until a new
    // search.
    search.Delete3->trigger();
    EXPECT_EQ(status(), "削除完了");
    EXPECT_FALSE(dm.LocatePhoto(1));
    EXPECT_FALSE(lookup.LocatePicture(1));
    EXPECT_EQ(gridSerials(), (QList<int>{1, 2}));
    runFrom(search.Button10);
    EXPECT_EQ(gridSerials(), QList<int>{2});
}

TEST_F(SearchPageTest, AnotherProcessesWritesShowAtTheNextSearch)
{
    searchAndWalkTheRecordPage();
    // After the searches and the record-page walk, no statement is left open on the photo database
    // handle.
    EXPECT_EQ(support::heldStatements(session.database(kPhotoAlias).handle()), "");

    support::OtherConnection other(session.fileOf(kPhotoAlias));
    // Another connection inserts serial 5 and checkpoints. The next search must count five hits.
    ASSERT_EQ(other.exec("INSERT INTO \"Sample\"(\"連番\", \"分類\", \"タイトル\") VALUES(5, 'fruit', 'outside')"), "");
    EXPECT_EQ(other.checkpoint(), SQLITE_OK);
    runFrom(search.Button10);
    EXPECT_EQ(search.HitCount(), 5);
    EXPECT_TRUE(gridSerials().contains(5));

    // Dropping the table makes the next search fail with one message. The message carries SQLite's
    // "no such table".
    ASSERT_EQ(other.exec("DROP TABLE \"Sample\""), "");
    runFrom(search.Button10);
    ASSERT_EQ(answerer.texts().size(), 1);
    EXPECT_TRUE(answerer.texts().front().contains("no such table")) << answerer.texts().front().toStdString();
    EXPECT_EQ(search.HitCount(), 0);
}

TEST_F(SearchPageTest, TheWriteAheadLogStaysBoundedWhileThePagesAreOpen)
{
    searchAndWalkTheRecordPage();

    // A second start of the program registers beside this one.
    db::Session second(dir.path());
    TDM dm2(second, [](const QString &) {});
    dm2.RetargetTables(kSample);
    dm2.TaPhoto.Open();
    PhotoDatabase photo2;
    photo2.setOpened(kSample, false);
    photo2.BindUserFields(dm2.TaPhoto);
    PictureRegistrar registrar(dm2, photo2, [this](const QString &text) { log.LogError(text); });
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("small.jpg"));
    picture_test::WriteFile(file, jpegOf(Qt::cyan));
    // A thousand registrations of the same file go through the second session.
    for (int i = 0; i < 1000; ++i)
        ASSERT_TRUE(registrar.RegisterPicture(QString(), {}, file, 1000, QDateTime::currentDateTime()));
    // Lets pending events of the first session's pages run before the log file is measured.
    QCoreApplication::processEvents();
    // The engine folds the log back each time it holds a thousand pages (about 4 MB).
    EXPECT_LT(QFileInfo(session.fileOf(kPhotoAlias) + QStringLiteral("-wal")).size(), 8 << 20);
}

} // namespace
