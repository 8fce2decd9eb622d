// The record page on the shipped sample database (its standard layout: 分類, タイトル,
// ファイル名, 説明), with pictures made by the test and every box answered.

#include "database/model/PhotoDatabase.h"
#include "database/pages/DatabasePages.h"
#include "database/pages/PhotoSources.h"
#include "database/pages/PictureFetch.h"
#include "database/pages/RecordPage.h"
#include "kit/MsgBtn.h"
#include "platform/dataui/DBEdit.h"
#include "platform/dataui/DBMemo.h"
#include "platform/dataui/NavigatorBar.h"
#include "platform/picture/Picture.h"
#include "platform/ui/StatusBar.h"
#include "tests/database/pages/RecordPageFixture.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/RecordingLog.h"
#include "tests/support/pictures/TestPictures.h"
#include "viewers/PictureControl.h"
#include "viewers/ViewWindows.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace database;

namespace {

// Field names from the sample database's standard layout. The helpers fill both, storedTitle reads
// kTitle back, and kPath holds a picture's file path or web address when the database is in index
// mode.
const QString kTitle = QStringLiteral("タイトル");
const QString kPath = QStringLiteral("ファイル名");

// Only collects each address the page hands over, so a test can count how many hand-offs one move
// made and what they were.
struct RecordingFetch final : PictureFetch {
    void FetchPictureUrl(const QString &address) override { addresses << address; }
    QStringList addresses;
};

// Reads pixel (2,2), just inside the top-left corner. Tests compare this one pixel to tell which
// picture is shown and whether a mirrored picture kept its orientation.
QRgb topLeft(const QImage &image) { return image.pixel(2, 2); }

class RecordPageTest : public RecordPageFixture {
protected:
    // Set in the constructor so every test runs with the recording fetch and a save dialog that
    // does not block. The dialog records the suggested name and returns exportTarget, which each
    // test sets per case.
    RecordPageTest()
    {
        page.setPictureFetch(&fetch);
        page.setSaveDialog([this](const QString &, const QString &suggestedName) {
            suggestedNames << suggestedName;
            return exportTarget;
        });
    }

    // Fields are set between Insert and Post. Post commits the row, which storedTitle and
    // pictureRows then read through table objects of their own. An empty path is the case the
    // export test expects to fall back to the serial.
    void addRecord(int serial, const QString &type, const QString &title, const QString &path = {})
    {
        dm.TaPhoto.Insert();
        dm.TaPhoto.FieldByName(kSerialField).setAsInteger(serial);
        dm.TaPhoto.FieldByName(kPictureTypeField).setAsString(type);
        dm.TaPhoto.FieldByName(kTitle).setAsString(title);
        dm.TaPhoto.FieldByName(kPath).setAsString(path);
        dm.TaPhoto.Post();
    }
    // Adds a picture-table row keyed by serial. The bitmap column is written only when bytes are
    // given, so JPEG rows leave it unset.
    void addPictureRow(int serial, const QByteArray &picture, const QByteArray &bitmap = {})
    {
        dm.TaGazou.Insert();
        dm.TaGazouIntegerField().setAsInteger(serial);
        dm.TaGazouBlobField().setAsBytes(picture);
        if (!bitmap.isEmpty())
            dm.TaGazouBMP().setAsBytes(bitmap);
        dm.TaGazou.Post();
    }
    // The title "jpeg N" is what later tests read back through storedTitle, the title edit and the
    // view window's title.
    void addJpegRecord(int serial, const QByteArray &jpeg)
    {
        addPictureRow(serial, jpeg);
        addRecord(serial, QStringLiteral("JPEG"), QStringLiteral("jpeg %1").arg(serial));
    }
    // The main picture column gets the bytes "www", which are no picture, and the encoded image
    // goes into the bitmap column. A shown BMP therefore proves the page read the bitmap column
    // for type BMP.
    void addBitmapRecord(int serial, const QByteArray &bmp)
    {
        addPictureRow(serial, "www", bmp);
        addRecord(serial, QStringLiteral("BMP"), QStringLiteral("bitmap %1").arg(serial));
    }

    // Shows the first record as opening a database does, then follows the record table.
    void showFirst()
    {
        dm.TaPhoto.First();
        // Sync brings the data source to the table's new position before the page reads it. The
        // ready flag is set before DBEditRenbanChange because moves show pictures only once the
        // page is ready, as the navigator test checks.
        sources.DtPhoto.Sync();
        photo.setRecordPageReady(true);
        page.DBEditRenbanChange();
    }
    void click(QAbstractButton *button)
    {
        // The assertion turns a click on a disabled button into a failure instead of a silent
        // no-op, since QAbstractButton::click does nothing when the button is disabled. Being a
        // fatal assertion inside a helper, it returns from this helper only, not from the test.
        ASSERT_TRUE(button->isEnabled());
        button->click();
    }
    // Panel 0 of the status bar holds the page's messages, such as the done and error texts the
    // tests compare.
    QString status() const { return STB.panel(0).text(); }
    QString storedTitle(int serial)
    {
        // A fresh table on the same session reads what was committed, not the page's pending edit.
        // It returns "(none)" once the serial's record is gone.
        db::Table reader(session, kSample);
        reader.Open();
        return reader.FindKey({serial}) ? reader.FieldByName(kTitle).AsString() : QStringLiteral("(none)");
    }
    int pictureRows()
    {
        // Counts the rows of the picture table named after the sample database, so a test can see
        // whether a delete removed the picture row.
        db::Table reader(session, PictureTableName(kSample));
        reader.Open();
        return reader.RecordCount();
    }

    RecordingFetch fetch;
    // Empty until a test sets it; an empty target makes an export write nothing and show no box.
    QString exportTarget;
    // Every name the page suggested to the dialog, in order.
    QStringList suggestedNames;
};

// The default panel is 273x288. Fitting in proportion keeps the width 273 and gives 400x200 a
// height of 273/2 = 136, rounded down. 200x400 is bound by the height 288 and so gets a width of
// 144. No picture, or either box unchecked, leaves the default size.
TEST_F(RecordPageTest, PanelTakesThePictureShapeOnlyWhenStretchedInProportion)
{
    struct Case {
        QSize picture;
        bool stretch;
        bool keepRatio;
        QSize panel;
    } cases[] = {
        {{400, 200}, true, true, {273, 136}},
        {{200, 400}, true, true, {144, 288}},
        {{300, 300}, true, true, {288, 288}},
        {{0, 0}, true, true, {273, 288}},
        {{400, 200}, true, false, {273, 288}},
        {{400, 200}, false, true, {273, 288}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.picture.width() << "x" << c.picture.height() << " stretch "
                                        << c.stretch << " ratio " << c.keepRatio);
        // An empty size stands for no picture at all, which is a null QImage rather than a 0x0
        // image.
        page.ImagePhoto->setPicture(c.picture.isEmpty() ? QImage() : QImage(c.picture, QImage::Format_RGB32));
        page.FitRecordPicture(c.stretch, c.keepRatio);
        EXPECT_EQ(page.PanelPhoto->size(), c.panel);
        // The stretch setting reaches the image whatever the ratio setting is.
        EXPECT_EQ(page.ImagePhoto->stretch(), c.stretch);
    }

    // The check boxes fit the panel anew.
    page.ImagePhoto->setPicture(QImage(QSize(400, 200), QImage::Format_RGB32));
    // Starting unstretched, clicking the stretch box turns it on with the ratio kept, which gives
    // 273x136. Clicking the ratio box then turns the ratio off and restores 273x288.
    page.FitRecordPicture(false, true);
    page.CheckStretch2->click();
    EXPECT_EQ(page.PanelPhoto->size(), QSize(273, 136));
    EXPECT_TRUE(page.ImagePhoto->stretch());
    page.CheckHiritsu2->click();
    EXPECT_EQ(page.PanelPhoto->size(), QSize(273, 288));
}

TEST_F(RecordPageTest, OpeningADatabaseBindsTheUserFieldsAndShowsItsFirstPicture)
{
    // Two user fields only, so just the first two edit and label slots get bound and the rest must
    // stay empty.
    createDatabase("Two", {{"Place", "A", 20}, {"Note", "A", 20}});
    attach("Two");
    addPictureRow(1, picture_test::Encode(picture_test::Quadrants({40, 20}), "JPG"));
    dm.TaPhoto.Insert();
    dm.TaPhoto.FieldByName(kSerialField).setAsInteger(1);
    dm.TaPhoto.FieldByName(kPictureTypeField).setAsString("JPEG");
    dm.TaPhoto.FieldByName("Place").setAsString("here");
    dm.TaPhoto.Post();
    // The sample is attached back, so only the switch through DatabasePages can bring in "Two".
    attach(kSample);

    QLineEdit EditDBName;
    QPushButton Button17;
    QTabWidget PagePhoto;
    QWidget TabKensaku, TabShinkiDB, TabSheet2;
    // DatabasePages is given the widgets it works on; TabGazou is the fixture's tab that holds the
    // page.
    DatabasePages pages({EditDBName, Button17, PagePhoto, TabGazou, TabKensaku, TabShinkiDB, TabSheet2}, log, STB,
                        messages, dm, photo);
    // Subscribed before the switch, so the page rebinds its fields and shows the first picture as
    // part of SwitchDatabase.
    page.followSwitches(pages);
    ASSERT_TRUE(pages.SwitchDatabase("Two"));
    // Sync lets the data-aware edits read the new table's current record.
    sources.DtPhoto.Sync();

    EXPECT_EQ(page.RecordPicture().size(), QSize(40, 20));
    EXPECT_EQ(page.DBEdit1->text(), "here");
    EXPECT_EQ(page.LabelNo2->text(), "Place");
    EXPECT_EQ(page.DBEdit1->DataField(), "Place");
    EXPECT_EQ(page.LabelNo3->text(), "Note");
    EXPECT_EQ(page.DBEdit2->DataField(), "Note");
    for (const QString &unbound : {page.DBEdit3->DataField(), page.DBMemo1->DataField(), page.LabelNo4->text(),
                                   page.LabelNo5->text()})
        EXPECT_TRUE(unbound.isEmpty());
    // The storage mode's label stands above the page, which scrolls in the tab.
    QLayout *column = TabGazou.layout();
    auto *scroll = TabGazou.findChild<QScrollArea *>("ScrollGazou");
    ASSERT_TRUE(scroll);
    EXPECT_EQ(scroll->widget(), &page);
    // The storage-mode label comes earlier in the tab's layout than the scroll area that holds the
    // page.
    EXPECT_LT(column->indexOf(pages.LabelHokan), column->indexOf(scroll));

    // A page made once the database is open shows it at once.
    QWidget laterTab;
    // Built after the switch with no further calls, this page must pick up the open database's
    // fields and first picture in its constructor.
    RecordPage later{dm, sources, photo, messages, STB, log, viewWindows, laterTab};
    EXPECT_EQ(later.RecordPicture().size(), QSize(40, 20));
    EXPECT_EQ(later.DBEdit1->DataField(), "Place");
    EXPECT_TRUE(answerer.asked().isEmpty());
}

// An empty database has no record to show a picture of: the status keeps the database's name.
TEST_F(RecordPageTest, AnEmptyDatabaseShowsNoPictureAndNoError)
{
    // Runs in both storage modes: false is import mode, true is index mode.
    for (const bool indexMode : {false, true}) {
        SCOPED_TRACE(indexMode);
        photo.setOpened(kSample, indexMode);
        QWidget laterTab;
        RecordPage later{dm, sources, photo, messages, STB, log, viewWindows, laterTab};
        photo.setRecordPageReady(true);
        // Set before the move, so the check at the end shows the page left the status untouched.
        STB.panel(0).setText(kSample);
        // Next must be enabled even with no records, since click asserts it. The move and the
        // change handler must then draw no picture and log no error.
        click(later.DBNavigator5->Next);
        later.DBEditRenbanChange();
        // Lets queued events run, so any deferred work from the move happens before the checks.
        QCoreApplication::processEvents();
        EXPECT_TRUE(later.RecordPicture().isNull());
        EXPECT_EQ(status(), kSample);
        EXPECT_TRUE(log.errors.isEmpty()) << log.errors.join('\n').toStdString();
        EXPECT_TRUE(answerer.asked().isEmpty());
    }
}

TEST_F(RecordPageTest, ImportModeShowsEachRecordsOwnPictureFromMemory)
{
    // A file of the temporary picture's old name in the current folder is left alone.
    support::ScratchDir current;
    // The current folder is switched so that a file named _Photmp.jpg placed there can be checked
    // afterwards, and it is restored before the folder's contents are compared.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(current.path());
    picture_test::WriteFile(current.path() + "/_Photmp.jpg", "user's own file");

    const QByteArray jpeg = picture_test::Encode(picture_test::Quadrants({40, 20}), "JPG");
    const QImage bitmap = picture_test::Quadrants({16, 32}).mirrored(true, false);
    addJpegRecord(1, jpeg);
    addBitmapRecord(2, picture_test::Encode(bitmap, "BMP"));
    addRecord(3, QStringLiteral("JPEG"), QStringLiteral("no picture row"));
    ASSERT_TRUE(dm.LocatePhoto(1));
    dm.TaPhoto.Edit();
    // 3LL << 30 = 3221225472, above the 2147483647 limit of a 32-bit int, so the size edit must
    // show the full 64-bit value.
    dm.TaPhoto.FieldByName(kSizeField).setAsLargeInt(3LL << 30);
    dm.TaPhoto.Post();
    showFirst();

    EXPECT_EQ(page.DBEditSize->text(), "3221225472");
    EXPECT_EQ(page.RecordPicture().size(), QSize(40, 20));
    // The comparison is against the decoded stored JPEG rather than the source image, since JPEG
    // encoding changes pixel values.
    EXPECT_EQ(topLeft(page.RecordPicture()), topLeft(picture::Picture::FromBlob(jpeg).Decode()));
    EXPECT_EQ(status(), QString());

    click(page.DBNavigator5->Next);
    EXPECT_EQ(page.RecordPicture().size(), QSize(16, 32));
    // The bitmap was mirrored left to right before encoding, so a matching corner pixel shows it
    // is shown the way it was stored.
    EXPECT_EQ(topLeft(page.RecordPicture()), topLeft(bitmap));

    click(page.DBNavigator5->Next);
    // Record 3 has no picture row: the status shows the error and the panel keeps record 2's
    // picture.
    EXPECT_EQ(status(), QStringLiteral("CallGazou Error"));
    EXPECT_EQ(page.RecordPicture().size(), QSize(16, 32));

    // Only the user's file is left in the folder, with its content unchanged, and no _Photmp* file
    // is left in the temp folder.
    const QStringList left = QDir(current.path()).entryList(QDir::Files);
    QDir::setCurrent(previous);
    EXPECT_EQ(left, QStringList{"_Photmp.jpg"});
    QFile own(current.path() + "/_Photmp.jpg");
    ASSERT_TRUE(own.open(QIODevice::ReadOnly));
    EXPECT_EQ(own.readAll(), "user's own file");
    EXPECT_TRUE(QDir(QDir::tempPath()).entryList({"_Photmp*"}, QDir::Files).isEmpty());
    EXPECT_TRUE(answerer.asked().isEmpty());
}

// Record 2's bytes begin like a JPEG but don't decode. Moving onto it keeps record 1's picture,
// the serial edit still shows 2, and the record is neither changed nor left in edit state.
TEST_F(RecordPageTest, StoredBytesThatAreNoPictureKeepThePictureAndTheRecord)
{
    addJpegRecord(1, picture_test::Encode(picture_test::Quadrants({40, 20}), "JPG"));
    addJpegRecord(2, "\xff\xd8\xff\xe0 broken");
    showFirst();
    click(page.DBNavigator5->Next);

    EXPECT_EQ(page.RecordPicture().size(), QSize(40, 20));
    EXPECT_EQ(page.DBEditRenban->text(), "2");
    EXPECT_EQ(storedTitle(2), "jpeg 2");
    EXPECT_EQ(dm.TaPhoto.State(), db::DatasetState::Browse);
}

TEST_F(RecordPageTest, MovesShowPicturesOnlyOnceANavigatorClickMadeThePageReady)
{
    addJpegRecord(1, picture_test::Encode(picture_test::Quadrants({40, 20}), "JPG"));
    addJpegRecord(2, picture_test::Encode(picture_test::Quadrants({20, 40}), "JPG"));
    addJpegRecord(3, picture_test::Encode(picture_test::Quadrants({30, 30}), "JPG"));
    showFirst();
    // The flag is cleared again here. The first Next moves the table before its click handler sets
    // the flag, so that move keeps record 1's 40x20 picture. The second move happens with the flag
    // set and shows record 3's 30x30 picture.
    photo.setRecordPageReady(false);

    click(page.DBNavigator5->Next); // moved before the click sets the flag
    EXPECT_EQ(page.RecordPicture().size(), QSize(40, 20));
    EXPECT_TRUE(photo.RecordPageReady());
    click(page.DBNavigator5->Next);
    EXPECT_EQ(page.RecordPicture().size(), QSize(30, 30));
}

TEST_F(RecordPageTest, IndexModeLoadsFilesAndHandsWebAddressesToTheFetch)
{
    const QString file = dir.path() + "/shown.jpg";
    picture_test::WriteFile(file, picture_test::Encode(picture_test::Quadrants({50, 10}), "JPG"));
    photo.setOpened(kSample, true);
    addRecord(1, QStringLiteral("JPEG"), "file", file);
    addRecord(2, QStringLiteral("JPEG"), "web", "http://127.0.0.1/a.jpg");
    addRecord(3, QStringLiteral("JPEG"), "capitals", "HTTP://127.0.0.1/b.jpg");
    addRecord(4, QStringLiteral("JPEG"), "gone", dir.path() + "/gone.jpg");
    showFirst();
    EXPECT_EQ(page.RecordPicture().size(), QSize(50, 10));

    // path is text the error line must contain; fetched says whether exactly one address reached
    // the fetch.
    struct Case {
        const char *title;
        const char *path;
        bool fetched;
        bool loadFails;
    } cases[] = {{"web", "", true, false},
                 {"capitals", "HTTP://127.0.0.1/b.jpg", false, true},
                 {"gone", "/gone.jpg", false, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        fetch.addresses.clear();
        log.errors.clear();
        // Set before each move: a fetched address clears the status, while a failed load leaves it
        // as it was.
        STB.panel(0).setText("before");
        click(page.DBNavigator5->Next);
        EXPECT_EQ(fetch.addresses.size(), c.fetched ? 1 : 0);
        // A load that fails is a line on the error log, not a box on each move.
        if (c.loadFails) {
            ASSERT_EQ(log.errors.size(), 1);
            EXPECT_TRUE(log.errors[0].startsWith("JPEG Error : ")) << log.errors[0].toStdString();
            EXPECT_TRUE(log.errors[0].contains(c.path)) << log.errors[0].toStdString();
        } else {
            EXPECT_TRUE(log.errors.isEmpty());
        }
        EXPECT_EQ(status(), c.loadFails ? "before" : "");
        // The panel keeps the file record's 50x10 picture through all three moves.
        EXPECT_EQ(page.RecordPicture().size(), QSize(50, 10));
    }
    EXPECT_EQ(dm.TaPhoto.State(), db::DatasetState::Browse);
    EXPECT_TRUE(answerer.asked().isEmpty());
}

// A record whose path names no readable picture file costs each move onto it and each export one
// error line, never a box, and nothing is read from it: the window never waits on it.
TEST_F(RecordPageTest, IndexModePathsThatNameNoPictureToReadCostALineNotABox)
{
    const QString file = dir.path() + "/shown.jpg";
    picture_test::WriteFile(file, picture_test::Encode(picture_test::Quadrants({50, 10}), "JPG"));
    photo.setOpened(kSample, true);
    addRecord(1, QStringLiteral("JPEG"), "file", file);
    // Each hostile path gets a record from serial 2 on, after the readable file at serial 1, so
    // each Next reaches the next one.
    const std::vector<support::HostileFile> hostile = support::MakeHostileFiles(dir.path());
    for (std::size_t i = 0; i < hostile.size(); ++i)
        addRecord(int(i) + 2, QStringLiteral("JPEG"), hostile[i].what, hostile[i].path);
    showFirst();
    exportTarget = dir.path() + "/export.jpg";

    for (const support::HostileFile &hostileFile : hostile) {
        SCOPED_TRACE(hostileFile.what);
        answerer.clear();
        log.errors.clear();
        STB.panel(0).setText("before");
        // The watchdog on pipe.jpg reports whether the move or the export waited on that pipe.
        const support::PipeWatchdog watchdog(dir.path() + "/pipe.jpg");
        // The difference from this count bounds what the move and the export read together: under
        // 64 << 10 = 65536 bytes.
        const qint64 before = support::BytesReadSoFar();
        click(page.DBNavigator5->Next);
        click(page.Button12);
        EXPECT_FALSE(watchdog.Fired()) << "blocked on the pipe";
        EXPECT_LT(support::BytesReadSoFar() - before, 64 << 10);
        EXPECT_TRUE(answerer.asked().isEmpty()) << answerer.texts().join(" / ").toStdString();
        // Exactly two lines: the move's JPEG Error and the export's File Error, each giving the
        // path followed by " (".
        ASSERT_EQ(log.errors.size(), 2) << log.errors.join('\n').toStdString();
        EXPECT_TRUE(log.errors[0].startsWith("JPEG Error : " + hostileFile.path + " (")) << log.errors[0].toStdString();
        EXPECT_TRUE(log.errors[1].startsWith("File Error : " + hostileFile.path + " (")) << log.errors[1].toStdString();
        EXPECT_EQ(status(), "before");
        EXPECT_EQ(page.RecordPicture().size(), QSize(50, 10));
        EXPECT_FALSE(QFile::exists(exportTarget));
    }
}

// A picture too large to decode whole shows in the panel as the panel needs it: its top left at
// full scale, or reduced to the smallest scale that covers the stretched panel. Only the view
// window needs it whole, and then says so in one line.
TEST_F(RecordPageTest, AVeryLargePictureShowsAsThePanelNeedsIt)
{
    // A 10000x10000 uniform grey JPEG, stored both as an indexed file (serial 1) and as a picture
    // row (serial 2).
    const QByteArray large = picture_test::UniformGreyJpeg({10000, 10000});
    const QString file = dir.path() + "/large.jpg";
    picture_test::WriteFile(file, large);
    addRecord(1, QStringLiteral("JPEG"), "indexed", file);
    addJpegRecord(2, large);
    struct Case {
        int serial;
        bool indexMode;
        bool stretch;
        QSize shown;
    } cases[] = {{1, true, false, {273, 288}}, {1, true, true, {1250, 1250}},
                 {2, false, false, {273, 288}}, {2, false, true, {1250, 1250}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "serial " << c.serial << (c.stretch ? ", stretched" : ""));
        photo.setOpened(kSample, c.indexMode);
        page.CheckStretch2->setChecked(c.stretch);
        // Cleared so the size checked comes from this case's load and not the last one.
        page.ImagePhoto->setPicture({});
        ASSERT_TRUE(dm.LocatePhoto(c.serial));
        sources.DtPhoto.Sync();
        photo.setRecordPageReady(true);
        answerer.clear();
        log.errors.clear();
        page.DBEditRenbanChange();
        EXPECT_TRUE(answerer.asked().isEmpty()) << answerer.texts().join(" / ").toStdString();
        EXPECT_TRUE(log.errors.isEmpty()) << log.errors.join('\n').toStdString();
        EXPECT_EQ(page.RecordPicture().size(), c.shown);
        // With a uniform grey picture any pixel checks the decode; a margin of 2 around 128 allows
        // for JPEG rounding.
        EXPECT_NEAR(qGray(topLeft(page.RecordPicture())), 128, 2);
        EXPECT_EQ(page.PanelPhoto->size(), c.stretch ? QSize(288, 288) : QSize(273, 288));

        // The view needs the whole picture, so it writes one JPEG Error line naming the file, or
        // "picture blob" in import mode, and shows no box.
        page.ViewCurrentRecord();
        EXPECT_TRUE(answerer.asked().isEmpty());
        ASSERT_EQ(log.errors.size(), 1);
        EXPECT_TRUE(log.errors[0].startsWith("JPEG Error : " + QString(c.indexMode ? file : "picture blob") + " ("))
            << log.errors[0].toStdString();
    }
}

// Typing in DBEdit2, the title field, enables Update. A Next posts the pending edit to record 1.
// On record 2, Cancel drops the typed text and restores the stored title.
TEST_F(RecordPageTest, EditsArePostedByAMoveAndDroppedByCancel)
{
    addJpegRecord(1, picture_test::Encode(picture_test::Quadrants({8, 8}), "JPG"));
    addJpegRecord(2, picture_test::Encode(picture_test::Quadrants({8, 8}), "JPG"));
    showFirst();
    EXPECT_FALSE(page.ButtonUpdate->isEnabled());

    page.DBEdit2->clear();
    QTest::keyClicks(page.DBEdit2, "moved");
    // Sync lets the data source see the typed text, so Update's enabled state follows it.
    sources.DtPhoto.Sync();
    EXPECT_TRUE(page.ButtonUpdate->isEnabled());
    click(page.DBNavigator5->Next);
    EXPECT_EQ(storedTitle(1), "moved");

    QTest::keyClicks(page.DBEdit2, " and dropped");
    click(page.ButtonCancel);
    EXPECT_EQ(page.DBEdit2->text(), "jpeg 2");
    EXPECT_EQ(storedTitle(2), "jpeg 2");
    EXPECT_EQ(dm.TaPhoto.State(), db::DatasetState::Browse);
}

TEST_F(RecordPageTest, UpdatePostsOrSaysTheKeyIsRefusedAndCancels)
{
    addJpegRecord(1, picture_test::Encode(picture_test::Quadrants({8, 8}), "JPG"));
    addJpegRecord(2, picture_test::Encode(picture_test::Quadrants({8, 8}), "JPG"));
    showFirst();

    page.DBEdit2->clear();
    QTest::keyClicks(page.DBEdit2, "updated");
    sources.DtPhoto.Sync();
    click(page.ButtonUpdate);
    EXPECT_EQ(status(), QStringLiteral("更新完了"));
    EXPECT_FALSE(page.ButtonUpdate->isEnabled());
    EXPECT_EQ(storedTitle(1), "updated");

    // Serial 2 is already held by record 2, so Post fails on the key. The page shows one box and
    // cancels the edit, leaving both stored titles as they were and the edit showing record 1's
    // title.
    page.DBEditRenban->clear();
    QTest::keyClicks(page.DBEditRenban, "2");
    page.DBEdit2->clear();
    QTest::keyClicks(page.DBEdit2, "lost");
    sources.DtPhoto.Sync();
    click(page.ButtonUpdate);
    EXPECT_EQ(answerer.texts(), QStringList{QStringLiteral("登録エラー ： キーを確認してください")});
    EXPECT_EQ(dm.TaPhoto.State(), db::DatasetState::Browse);
    EXPECT_EQ(storedTitle(1), "updated");
    EXPECT_EQ(storedTitle(2), "jpeg 2");
    EXPECT_EQ(page.DBEdit2->text(), "updated");
}

TEST_F(RecordPageTest, DeleteRemovesTheRecordAndItsPictureRowOnlyWhenConfirmed)
{
    addJpegRecord(1, picture_test::Encode(picture_test::Quadrants({8, 8}), "JPG"));
    addJpegRecord(2, picture_test::Encode(picture_test::Quadrants({12, 8}), "JPG"));
    showFirst();

    // The first confirm is answered with Cancel. The second click, with nothing queued, goes
    // ahead: record 1 and its picture row go (two picture rows become one), and the page moves to
    // record 2's 12x8 picture.
    answerer.queue(ui::IDCANCEL);
    page.MsgBitBtn3->click();
    EXPECT_EQ(storedTitle(1), "jpeg 1");

    page.MsgBitBtn3->click();
    EXPECT_EQ(answerer.texts(), (QStringList{QStringLiteral("レコード削除 ＯＫ？"), QStringLiteral("レコード削除 ＯＫ？")}));
    EXPECT_EQ(storedTitle(1), "(none)");
    EXPECT_EQ(pictureRows(), 1);
    EXPECT_EQ(status(), QStringLiteral("削除完了 画像"));
    EXPECT_EQ(page.DBEditRenban->text(), "2");
    EXPECT_EQ(page.RecordPicture().size(), QSize(12, 8));
}

// In index mode a delete removes only the record: record 1's picture row stays, and the status has
// no picture suffix.
TEST_F(RecordPageTest, DeletingAnIndexModeRecordLeavesThePictureTable)
{
    addJpegRecord(1, picture_test::Encode(picture_test::Quadrants({8, 8}), "JPG"));
    photo.setOpened(kSample, true);
    addRecord(5, QStringLiteral("JPEG"), "listed", "http://127.0.0.1/listed.jpg");
    ASSERT_TRUE(dm.LocatePhoto(5));
    sources.DtPhoto.Sync();

    page.DeleteCurrentRecord();
    EXPECT_EQ(status(), QStringLiteral("削除完了"));
    EXPECT_EQ(storedTitle(5), "(none)");
    EXPECT_EQ(pictureRows(), 1);
}

TEST_F(RecordPageTest, ExportWritesTheRecordsOwnPicture)
{
    const QByteArray jpeg = picture_test::Encode(picture_test::Quadrants({40, 20}), "JPG");
    const QImage bitmap = picture_test::Quadrants({16, 32});
    const QString indexed = dir.path() + "/indexed.jpg";
    const QByteArray indexedBytes = picture_test::Encode(picture_test::Quadrants({10, 30}), "JPG");
    picture_test::WriteFile(indexed, indexedBytes);
    addJpegRecord(1, jpeg);
    addBitmapRecord(2, picture_test::Encode(bitmap, "BMP"));
    addRecord(3, QStringLiteral("JPEG"), "listed", indexed);

    struct Case {
        int serial;
        bool indexMode;
        QSize size;
    } cases[] = {{1, false, {40, 20}}, {2, false, {16, 32}}, {3, true, {10, 30}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.serial);
        photo.setOpened(kSample, c.indexMode);
        ASSERT_TRUE(dm.LocatePhoto(c.serial));
        // The picture cursor stands elsewhere: the export finds the record's own row.
        dm.TaGazou.Last();
        exportTarget = dir.path() + QStringLiteral("/export%1.jpg").arg(c.serial);
        STB.panel(0).clear();
        click(page.Button12);
        EXPECT_EQ(status(), QStringLiteral("画像保存完了"));
        QFile written(exportTarget);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const QByteArray bytes = written.readAll();
        EXPECT_EQ(picture::Picture::FromBlob(bytes).Decode().size(), c.size);
        // The import-mode JPEG and the index-mode file are written byte for byte; the bitmap is
        // checked only by its decoded size.
        if (c.serial == 1) {
            EXPECT_EQ(bytes, jpeg);
        }
        if (c.serial == 3) {
            EXPECT_EQ(bytes, indexedBytes);
        }
    }
    EXPECT_TRUE(answerer.asked().isEmpty());
}

// In both modes the name offered is the file-name part of the path. With no path, it is the serial
// followed by ".jpg".
TEST_F(RecordPageTest, ExportOffersTheRecordsFileNameElseItsSerial)
{
    const QByteArray jpeg = picture_test::Encode(picture_test::Quadrants({8, 8}), "JPG");
    const QString indexed = dir.path() + "/indexed.jpg";
    picture_test::WriteFile(indexed, jpeg);
    const struct {
        int serial;
        bool indexMode;
        QString path;
        QString offered;
    } cases[] = {
        {1, true, indexed, "indexed.jpg"},
        {2, false, "folder/sub/写真.jpg", "写真.jpg"},
        {3, false, "", "3.jpg"},
    };
    for (const auto &c : cases) {
        addPictureRow(c.serial, jpeg);
        addRecord(c.serial, QStringLiteral("JPEG"), "t", c.path);
    }
    for (const auto &c : cases) {
        SCOPED_TRACE(c.serial);
        photo.setOpened(kSample, c.indexMode);
        ASSERT_TRUE(dm.LocatePhoto(c.serial));
        suggestedNames.clear();
        click(page.Button12);
        EXPECT_EQ(suggestedNames, QStringList{c.offered});
    }
}

// A record with no picture row gets one box and no dialog. For a record that has a picture, an
// empty target writes nothing silently, and a target in a missing folder gets one box from the
// failed write. Neither sets the saved status.
TEST_F(RecordPageTest, ExportWithoutAPictureOrWithoutAFileWritesNothing)
{
    addRecord(1, QStringLiteral("JPEG"), "no picture row");
    ASSERT_TRUE(dm.LocatePhoto(1));
    bool asked = false;
    page.setSaveDialog([&](const QString &, const QString &) {
        asked = true;
        return exportTarget;
    });
    click(page.Button12);
    EXPECT_EQ(answerer.texts(), QStringList{QStringLiteral("画像がありません")});
    EXPECT_FALSE(asked);

    addJpegRecord(2, picture_test::Encode(picture_test::Quadrants({8, 8}), "JPG"));
    for (const QString &target : {QString(), dir.path() + "/no such folder/out.jpg"}) {
        SCOPED_TRACE(target.toStdString());
        answerer.clear();
        exportTarget = target;
        click(page.Button12);
        EXPECT_EQ(answerer.asked().size(), target.isEmpty() ? 0 : 1); // the write's error
        EXPECT_NE(status(), QStringLiteral("画像保存完了"));
    }
}

TEST_F(RecordPageTest, ViewingTheRecordTwiceOpensTwoWindows)
{
    addJpegRecord(1, picture_test::Encode(picture_test::Quadrants({40, 20}), "JPG"));
    showFirst();
    dm.TaPhoto.Edit();
    // This value leads the view window's title, "cat jpeg 1 (40 x 20)".
    dm.TaPhoto.FieldByName(QStringLiteral("分類")).setAsString("cat");
    dm.TaPhoto.Post();
    // Starts set; two views in a row must clear it and open two separate visible TFormView
    // windows, while FormView() itself stays hidden.
    viewWindows.FSingleView = true;

    page.ViewCurrentRecord();
    page.ViewCurrentRecord();
    EXPECT_FALSE(viewWindows.FSingleView);
    int shown = 0;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *view = dynamic_cast<viewers::TFormView *>(widget); view && view->isVisible()) {
            ++shown;
            EXPECT_EQ(view->windowTitle(), "cat jpeg 1 (40 x 20)");
        }
    EXPECT_EQ(shown, 2);
    EXPECT_FALSE(viewWindows.FormView().isVisible());
}

TEST_F(RecordPageTest, AddAsksForADatabaseNameFirst)
{
    int browsers = 0;
    // The browser is replaced by a counter, so the test sees whether Add went past its name check.
    page.ShowPictureBrowser = [&] { ++browsers; };
    // With no database name, Add shows one box and opens no browser; once the name is set it opens
    // the browser once.
    page.setDatabaseName({});
    click(page.Button7);
    EXPECT_EQ(answerer.texts(), QStringList{QStringLiteral("DB名称を指定してください")});
    EXPECT_EQ(browsers, 0);

    page.setDatabaseName(kSample);
    click(page.Button7);
    EXPECT_EQ(browsers, 1);
}

} // namespace
