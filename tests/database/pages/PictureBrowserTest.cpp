// The picture browser and picture input on the shipped sample database, with a folder of
// pictures made by the test and every box answered.

#include "core/NativePath.h"
#include "database/model/PhotoDatabase.h"
#include "database/pages/FormDirectory.h"
#include "database/pages/FormGazouSet.h"
#include "database/pages/PhotoSources.h"
#include "database/pages/PictureInput.h"
#include "database/pages/RecordPage.h"
#include "platform/settings/IniFile.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/StatusBar.h"
#include "tests/database/pages/RecordPageFixture.h"
#include "tests/support/FolderCases.h"
#include "tests/support/RecordingLog.h"
#include "tests/support/pictures/TestPictures.h"
#include "viewers/LmView.h"
#include "viewers/PictureControl.h"
#include "viewers/ViewWindows.h"
#include "platform/dataui/DBEdit.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <cstdio>
#include <unistd.h>

using namespace database;

namespace {

// Record field that holds a picture's path; it is empty in import mode and holds the full path in
// index mode.
const QString kPath = QStringLiteral("ファイル名");
// input.Today returns this fixed date, so the updated-date check does not depend on the clock.
const QDate kToday{2026, 12, 16};

class PictureBrowserTest : public RecordPageFixture {
protected:
    PictureBrowserTest()
    {
        // DatabaseChosen is set so that registering is allowed; one test clears it to check the
        // refusal.
        photo.setDatabaseChosen(true);
        input.Today = [] { return kToday; };
        // The browser's register action and the input window's replace action both call straight
        // into input, while ShowRecordPage only counts the showings.
        browser.AddPictureFromBrowser = [this] { input.AddPictureFromBrowser(); };
        browser.ShowRecordPage = [this] { ++recordPageShown; };
        inputWindow.ReplaceCurrentPicture = [this] { input.ReplaceCurrentPicture(); };
        browser.setDirectory(folder.path());
    }

    // Writes a Quadrants test picture as JPEG and returns its exact bytes, for comparison with
    // what gets stored.
    QByteArray writeJpeg(const QString &name, QSize size = {64, 48})
    {
        const QByteArray bytes = picture_test::Encode(picture_test::Quadrants(size), "JPG");
        picture_test::WriteFile(folder.file(name), bytes);
        return bytes;
    }
    void writeBytes(const QString &name, const QByteArray &bytes) { picture_test::WriteFile(folder.file(name), bytes); }
    // Lists the folder again and selects a file, as a click does.
    void select(const QString &name)
    {
        // Refresh comes first so that files written since the last listing are found.
        browser.Refresh();
        ASSERT_TRUE(browser.selectFile(name)) << name.toStdString();
    }
    QStringList listed() const
    {
        QStringList names;
        for (int row = 0; row < browser.FileListBox1->count(); ++row)
            names << browser.FileListBox1->item(row)->text();
        return names;
    }
    int storedRecords()
    {
        // Counts through a separate table on Sample, so an insert still pending on dm.TaPhoto is
        // not counted.
        db::Table reader(session, kSample);
        reader.Open();
        return reader.RecordCount();
    }
    // The picture row of a serial as "画像|BMP" bytes; empty when there is none.
    std::optional<std::pair<QByteArray, QByteArray>> pictureRow(int serial)
    {
        db::Table reader(session, PictureTableName(kSample));
        reader.Open();
        // nullopt when no row has the serial; a row whose fields are empty gives a pair of empty
        // arrays, as index mode stores.
        if (!reader.FindKey({serial}))
            return std::nullopt;
        return std::pair{reader.FieldByName(kPictureField).AsBytes(), reader.FieldByName(kBitmapField).AsBytes()};
    }
    QString field(const QString &name) { return dm.TaPhoto.FieldByName(name).AsString(); }
    // Any state other than Browse counts, such as the insert that a registration leaves pending.
    bool pending() { return dm.TaPhoto.State() != db::DatasetState::Browse; }

    support::ScratchDir folder;
    // Declared in this order because input is built from browser and inputWindow.
    TFormDirectory browser{dm, photo, messages, log, viewWindows.FormView()};
    TFormGazouSet inputWindow{sources.DtPhoto, messages, log};
    PictureInput input{dm, photo, page, browser, inputWindow, STB, log};
    int recordPageShown = 0;
};

TEST_F(PictureBrowserTest, EachFilterListsItsFilesWhateverTheirLetterCase)
{
    for (const char *name : {"a.JPG", "b.jpg", "c.Bmp", "d.ico", "e.WMF", "f.emf", "g.txt", "h"})
        writeBytes(QString::fromLatin1(name), "x");
    // A folder named like a picture must not be listed by any filter.
    QDir(folder.path()).mkdir(QStringLiteral("sub.jpg"));
    // In filter order: all picture types, JPEG, BMP, icon, WMF with EMF, and everything; even the
    // last still omits the folder.
    const QStringList lists[] = {
        {"a.JPG", "b.jpg", "c.Bmp", "d.ico", "e.WMF", "f.emf"},
        {"a.JPG", "b.jpg"},
        {"c.Bmp"},
        {"d.ico"},
        {"e.WMF", "f.emf"},
        {"a.JPG", "b.jpg", "c.Bmp", "d.ico", "e.WMF", "f.emf", "g.txt", "h"},
    };
    ASSERT_EQ(browser.FilterComboBox1->count(), 6);
    for (int filter = 0; filter < 6; ++filter) {
        SCOPED_TRACE(browser.FilterComboBox1->itemText(filter).toStdString());
        // Emitting activated acts as the user's choice, and the name box then shows the mask held
        // in that filter's item data.
        emit browser.FilterComboBox1->activated(filter);
        EXPECT_EQ(listed(), lists[filter]);
        EXPECT_EQ(browser.FileEdit->text(), browser.FilterComboBox1->itemData(filter).toString());
    }
}

TEST_F(PictureBrowserTest, MovesToEveryReadableFolderWhateverItsNameAndToNothingElse)
{
    support::ExpectMovesOnlyToReadableFolders(browser, support::FolderCases(folder.path()));
}

TEST_F(PictureBrowserTest, NameEditEnterMovesToAFolderAppliesAMaskOrSelectsAFile)
{
    QDir(folder.path()).mkdir(QStringLiteral("sub"));
    writeJpeg(QStringLiteral("sub/in.JPG"));
    writeBytes(QStringLiteral("sub/x.bmp"), "x");
    const auto enter = [this](const QString &text) {
        browser.FileEdit->setText(text);
        QTest::keyClick(browser.FileEdit, Qt::Key_Return);
    };
    // A folder name moves into that folder, and the name box shows the mask again.
    enter(QStringLiteral("sub"));
    EXPECT_EQ(browser.Directory(), folder.file(QStringLiteral("sub")));
    EXPECT_EQ(listed(), (QStringList{"in.JPG", "x.bmp"}));
    EXPECT_EQ(browser.FileEdit->text(), browser.Mask().text());

    // A mask matches in any letter case, so *.BMP lists x.bmp.
    enter(QStringLiteral("*.BMP"));
    EXPECT_EQ(listed(), (QStringList{"x.bmp"}));
    EXPECT_EQ(browser.FileEdit->text(), QStringLiteral("*.BMP"));

    // *.jpg first brings in.JPG back into the list, so the file name that follows can select it.
    enter(QStringLiteral("*.jpg"));
    enter(QStringLiteral("in.JPG"));
    EXPECT_EQ(browser.SelectedFile(), folder.file(QStringLiteral("sub/in.JPG")));
    // A selected file's title is its name followed by its width and height.
    EXPECT_EQ(browser.windowTitle(), QStringLiteral("in.JPG (64 x 48)"));
    // The process's current folder is never the browser's.
    EXPECT_NE(QDir::currentPath(), browser.Directory());
}

TEST_F(PictureBrowserTest, SelectingAJpegPreviewsItAtTheScaleThatCoversThePreviewAndFillsTheViewWindow)
{
    writeJpeg(QStringLiteral("Large.JPG"), {800, 600});
    select(QStringLiteral("Large.JPG"));
    EXPECT_EQ(browser.windowTitle(), QStringLiteral("Large.JPG (800 x 600)"));
    EXPECT_EQ(browser.Image1->picture().size(), QSize(200, 150)); // 1/4: the smallest that covers 133 x 124
    EXPECT_TRUE(browser.Image1->stretch());
    viewers::TFormView &view = viewWindows.FormView();
    EXPECT_EQ(view.windowTitle(), browser.windowTitle());
    EXPECT_EQ(view.Image1->picture(), browser.Image1->picture());
    // Filling the view window does not show it.
    EXPECT_FALSE(view.isVisible());
    // An open view window gets the picture at its own size, and grows to it from empty.
    viewWindows.FSingleView = true;
    viewWindows.OpenViewWindow(QImage(), QString());
    // The empty window's height, kept so the growth can be checked.
    const int emptyHeight = view.outerSize().height();
    writeJpeg(QStringLiteral("Other.jpg"), {400, 300});
    select(QStringLiteral("Other.jpg"));
    EXPECT_EQ(view.Image1->picture().size(), QSize(400, 300));
    EXPECT_EQ(view.Image1->scrollRange(), QSize(400, 300));
    // The width is the picture's 400 plus 10, and the height is the empty window's plus the
    // picture's 300.
    EXPECT_EQ(view.outerSize(), QSize(410, emptyHeight + 300));
    EXPECT_EQ(view.windowTitle(), QStringLiteral("Other.jpg (400 x 300)"));
    // The preview is again 200 x 150, now at 1/2: 400 x 300 at 1/4 would be 100 x 75, too small to
    // cover 133 x 124.
    EXPECT_EQ(browser.Image1->picture().size(), QSize(200, 150));

    // A file that does not load shows its error and the preview keeps its picture.
    writeBytes(QStringLiteral("broken.jpg"), "not a picture");
    const QImage before = browser.Image1->picture();
    select(QStringLiteral("broken.jpg"));
    EXPECT_EQ(answerer.asked().size(), 1);
    EXPECT_EQ(browser.Image1->picture(), before);
}

// A picture too large to decode whole previews as the preview needs it and becomes a record with
// its bytes; an open view window, which needs it whole, keeps what it showed and says so in a line.
TEST_F(PictureBrowserTest, AVeryLargePicturePreviewsAndRegistersAndTheViewSaysItIsTooLarge)
{
    const QByteArray large = picture_test::UniformGreyJpeg({10000, 10000});
    writeBytes(QStringLiteral("large.jpg"), large);
    viewers::TFormView &view = viewWindows.FormView();
    view.show();
    // With and without stretch alike, selecting the file gives a preview, no box and exactly one
    // JPEG error line naming the file.
    for (const bool stretch : {true, false}) {
        SCOPED_TRACE(stretch);
        browser.CheckStretch->setChecked(stretch);
        log.errors.clear();
        select(QStringLiteral("large.jpg"));
        EXPECT_TRUE(answerer.asked().isEmpty()) << answerer.texts().join(u'\n').toStdString();
        EXPECT_EQ(browser.windowTitle(), QStringLiteral("large.jpg (10000 x 10000)"));
        EXPECT_FALSE(browser.Image1->picture().isNull());
        ASSERT_EQ(log.errors.size(), 1);
        EXPECT_TRUE(log.errors[0].startsWith("JPEG Error : " + folder.file(QStringLiteral("large.jpg")) + " ("))
            << log.errors[0].toStdString();
    }
    view.close();

    // Registering stores the file's exact bytes, and the record page reports the picture's full
    // size.
    browser.Button1->click();
    EXPECT_TRUE(answerer.asked().isEmpty()) << answerer.texts().join(u'\n').toStdString();
    EXPECT_EQ(pictureRow(1)->first, large);
    EXPECT_EQ(page.ImagePhoto->pictureSize(), QSize(10000, 10000));
}

TEST_F(PictureBrowserTest, RegisterInImportModeMakesAPendingRecordWhosePictureIsTheFile)
{
    const QByteArray bytes = writeJpeg(QStringLiteral("Photo.JPG"));
    select(QStringLiteral("Photo.JPG"));
    browser.Button1->click();

    EXPECT_TRUE(answerer.asked().isEmpty()) << answerer.texts().join(u'\n').toStdString();
    // The record page was shown once, and the new record waits unposted.
    EXPECT_EQ(recordPageShown, 1);
    ASSERT_TRUE(pending());
    EXPECT_EQ(field(kSerialField), QStringLiteral("1"));
    EXPECT_EQ(field(kPictureTypeField), QStringLiteral("JPEG"));
    // The size field is the file's byte count.
    EXPECT_EQ(dm.TaPhoto.FieldByName(kSizeField).AsInteger(), bytes.size());
    EXPECT_EQ(dm.TaPhoto.FieldByName(kUpdatedField).AsDateTime().date(), kToday);
    // Import mode keeps no path.
    EXPECT_EQ(field(kPath), QString());
    EXPECT_EQ(pictureRow(1)->first, bytes);
    // The log receives the new serial.
    EXPECT_EQ(log.normal, QStringList{"1"});
    EXPECT_EQ(STB.panel(0).text(), QStringLiteral("Photo.JPG"));
    EXPECT_EQ(page.ImagePhoto->picture().size(), QSize(64, 48));
    EXPECT_TRUE(photo.RecordPageReady());
    // 更新(&U) stays off through the looks that follow, until the user types into the record.
    QCoreApplication::processEvents();
    // Events and the data source are brought up to date before the button is read, so the looks
    // that follow the insert are included.
    sources.DtPhoto.Sync();
    EXPECT_FALSE(page.ButtonUpdate->isEnabled());
    QTest::keyClicks(page.DBEdit2, "title");
    EXPECT_TRUE(page.ButtonUpdate->isEnabled());

    // The next input posts the pending record first, so serials follow each other.
    browser.Button1->click();
    // The first record was posted, and the new pending one gets serial 2.
    EXPECT_EQ(storedRecords(), 1);
    EXPECT_EQ(field(kSerialField), QStringLiteral("2"));
}

TEST_F(PictureBrowserTest, NamesInAnyEncodingOrWithANewlineAreReadByTheirOwnBytes)
{
    // One name contains bytes that are not valid UTF-8, and the other contains a newline.
    for (const QByteArray &bytesOfName : {QByteArray("sjis\x8e\xca.jpg"), QByteArray("two\nlines.jpg")}) {
        SCOPED_TRACE(bytesOfName.toStdString());
        // PathText gives the text the browser lists for these bytes, and select must find the file
        // by it.
        const QString name = core::PathText(bytesOfName);
        const QByteArray jpeg = picture_test::Encode(picture_test::Quadrants({8, 8}), "JPG");
        // Written by bytes: the platform's own name conversion cannot spell the first one.
        const QByteArray path = core::PathBytes(folder.path()) + "/" + bytesOfName;
        FILE *out = std::fopen(path.constData(), "wb");
        ASSERT_TRUE(out);
        std::fwrite(jpeg.constData(), 1, size_t(jpeg.size()), out);
        std::fclose(out);
        select(name);
        browser.Button1->click();
        EXPECT_TRUE(answerer.asked().isEmpty()) << answerer.texts().join(u'\n').toStdString();
        // The stored picture must equal the bytes written under the byte name.
        EXPECT_EQ(pictureRow(field(kSerialField).toInt())->first, jpeg);
        ::unlink(path.constData());
    }
}

TEST_F(PictureBrowserTest, RegisterInIndexModeKeepsThePathAndNeverDeletesTheFile)
{
    // Puts Sample in index mode for this test.
    photo.setOpened(kSample, true);
    writeJpeg(QStringLiteral("a.jpg"));
    select(QStringLiteral("a.jpg"));
    // Delete-after-registering is on, yet the file must survive because index mode keeps only its
    // path.
    browser.MenuFileDelete->setChecked(true);
    browser.Button1->click();

    EXPECT_TRUE(answerer.asked().isEmpty()) << answerer.texts().join(u'\n').toStdString();
    ASSERT_TRUE(pending());
    EXPECT_EQ(field(kPath), folder.file(QStringLiteral("a.jpg")));
    EXPECT_EQ(STB.panel(0).text(), folder.file(QStringLiteral("a.jpg")));
    // The picture row exists, but both of its fields are empty.
    EXPECT_EQ(pictureRow(1), (std::pair<QByteArray, QByteArray>{}));
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("a.jpg"))));
}

TEST_F(PictureBrowserTest, BitmapInImportModeKeepsItsBytesBesideTheMark)
{
    const QByteArray bmp = picture_test::Encode(picture_test::Quadrants({20, 10}), "BMP");
    writeBytes(QStringLiteral("b.BMP"), bmp);
    select(QStringLiteral("b.BMP"));
    EXPECT_EQ(browser.windowTitle(), QStringLiteral("b.BMP (20 x 10)"));
    browser.Button1->click();
    EXPECT_EQ(field(kPictureTypeField), QStringLiteral("BMP"));
    // The picture field holds the mark "www", and the bitmap field holds the file's bytes.
    EXPECT_EQ(pictureRow(1), (std::pair<QByteArray, QByteArray>{"www", bmp}));
}

TEST_F(PictureBrowserTest, BadFilesShowTheirErrorAndStoreNothing)
{
    const QByteArray jpeg = writeJpeg(QStringLiteral("vanished.jpg"));
    // vanished.jpg is listed and selected and then removed, so its box names the file; empty.jpg
    // is written with no bytes.
    const struct {
        const char *name;
        QByteArray bytes;
        const char *message;
    } cases[] = {
        {"vanished.jpg", {}, "vanished.jpg"},
        {"garbage.jpg", "not a jpeg", "JPEG Error : "},
        {"truncated.jpg", jpeg.left(200), "JPEG Error : "},
        {"garbage.bmp", "BM not a bitmap", "BMP Error : "},
        {"empty.jpg", {}, "JPEG Error : "},
    };
    // With delete-after on, every failing file must still exist afterwards, except the one the
    // test removed.
    browser.MenuFileDelete->setChecked(true);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name);
        if (name != u"vanished.jpg")
            writeBytes(name, c.bytes);
        select(name);
        if (name == u"vanished.jpg")
            QFile::remove(folder.file(name));
        answerer.clear();
        browser.Button1->click();
        ASSERT_EQ(answerer.asked().size(), 1);
        EXPECT_TRUE(answerer.texts()[0].contains(QString::fromLatin1(c.message))) << answerer.texts()[0].toStdString();
        EXPECT_FALSE(pending());
        EXPECT_EQ(storedRecords(), 0);
        EXPECT_FALSE(pictureRow(1));
        EXPECT_EQ(recordPageShown, 0);
        EXPECT_EQ(QFile::exists(folder.file(name)), name != u"vanished.jpg");
    }
    // The BMP failure is also logged with the file's full path.
    EXPECT_TRUE(log.errors.contains(QStringLiteral("BMP Error : ") + folder.file(QStringLiteral("garbage.bmp"))));
}

TEST_F(PictureBrowserTest, WithoutAChosenDatabaseNothingIsStored)
{
    photo.setDatabaseChosen(false);
    writeJpeg(QStringLiteral("a.jpg"));
    select(QStringLiteral("a.jpg"));
    browser.Button1->click();
    // Refused with one box, leaving nothing pending and no record page shown.
    EXPECT_EQ(answerer.texts(), QStringList{"DB名称を指定してください"});
    EXPECT_FALSE(pending());
    EXPECT_EQ(recordPageShown, 0);
}

TEST_F(PictureBrowserTest, DeleteAfterRegisteringPostsTheRecordThenDeletesTheFile)
{
    writeJpeg(QStringLiteral("a.jpg"));
    writeJpeg(QStringLiteral("b.jpg"), {30, 20});
    select(QStringLiteral("a.jpg"));
    browser.MenuFileDelete->setChecked(true);
    browser.Button1->click();
    EXPECT_TRUE(answerer.asked().isEmpty()) << answerer.texts().join(u'\n').toStdString();
    // Delete-after posts the record, so nothing is pending and one record is stored; it then
    // removes the file and selects the next one, b.jpg.
    EXPECT_FALSE(pending());
    EXPECT_EQ(storedRecords(), 1);
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("a.jpg"))));
    EXPECT_EQ(browser.SelectedFile(), folder.file(QStringLiteral("b.jpg")));
    EXPECT_EQ(browser.windowTitle(), QStringLiteral("b.jpg (30 x 20)"));
}

TEST_F(PictureBrowserTest, DeleteAfterRegisteringKeepsTheFileWhenTheRecordIsRefused)
{
    writeJpeg(QStringLiteral("a.jpg"));
    select(QStringLiteral("a.jpg"));
    browser.MenuFileDelete->setChecked(true);
    // Another writer takes the new record's serial before it is posted.
    browser.AddPictureFromBrowser = [this] {
        input.AddPictureFromBrowser();
        db::Table other(session, kSample);
        other.Open();
        other.Insert();
        other.FieldByName(kSerialField).setAsInteger(1);
        other.Post();
    };
    browser.Button1->click();
    // Posting fails with one box and the file stays, though the record page had already been
    // shown.
    EXPECT_EQ(answerer.asked().size(), 1);
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("a.jpg"))));
    EXPECT_EQ(recordPageShown, 1);
}

TEST_F(PictureBrowserTest, DeleteActsWithoutAskingAndSelectsTheNextFile)
{
    for (const char *name : {"a.jpg", "b.jpg", "c.jpg"})
        writeJpeg(QString::fromLatin1(name));
    select(QStringLiteral("b.jpg"));
    // Delete2 removes the selected b.jpg and selects the next file, c.jpg; Delete1 then removes
    // c.jpg, the last, leaving nothing selected.
    browser.Delete2->trigger();
    EXPECT_EQ(listed(), (QStringList{"a.jpg", "c.jpg"}));
    EXPECT_EQ(browser.SelectedFile(), folder.file(QStringLiteral("c.jpg")));
    browser.Delete1->trigger();
    EXPECT_EQ(listed(), QStringList{"a.jpg"});
    EXPECT_EQ(browser.SelectedFile(), QString());
    EXPECT_TRUE(answerer.asked().isEmpty());
}

TEST_F(PictureBrowserTest, AFolderRemovedWhileShownEmptiesTheListsWithAnErrorLine)
{
    const QString sub = folder.file(QStringLiteral("sub"));
    QDir(folder.path()).mkdir(QStringLiteral("sub"));
    writeJpeg(QStringLiteral("sub/a.jpg"));
    ASSERT_TRUE(browser.setDirectory(sub));
    ASSERT_EQ(listed().size(), 1);
    QDir(sub).removeRecursively();
    // R1 lists the folder again; the vanished folder empties the list and logs one line with the
    // system's reason, without a box.
    browser.R1->trigger();
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_EQ(log.errors, QStringList{QStringLiteral("Directory Error : ") + sub + QStringLiteral(" (No such file or directory)")});
    EXPECT_TRUE(answerer.asked().isEmpty());
}

TEST_F(PictureBrowserTest, ClipboardInputStoresABitmapOfSizeZero)
{
    const QImage picture = picture_test::Quadrants({16, 8});
    QGuiApplication::clipboard()->setImage(picture);
    // Takes the input from the clipboard instead of the browser's file.
    inputWindow.RadioNyuuryoku->setItemIndex(TFormGazouSet::FromClipboard);
    input.AddPictureFromBrowser();
    ASSERT_TRUE(pending());
    EXPECT_EQ(field(kPictureTypeField), QStringLiteral("BMP"));
    // With no file involved, the size is 0 and the type is BMP; the row holds the mark and the
    // image as BMP bytes.
    EXPECT_EQ(dm.TaPhoto.FieldByName(kSizeField).AsInteger(), 0);
    const auto row = pictureRow(1);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->first, QByteArray("www"));
    const QImage stored = QImage::fromData(row->second, "BMP");
    EXPECT_EQ(stored.size(), picture.size());
    EXPECT_EQ(stored.pixel(1, 1), picture.pixel(1, 1));
}

TEST_F(PictureBrowserTest, ReplacingAPictureOfARecordWithoutOneStartsItsRow)
{
    // Record 7 has no picture row; the input window's Button1 replaces its picture from the
    // selected file and starts its row under serial 7.
    addRecord(7);
    const QByteArray bytes = writeJpeg(QStringLiteral("a.jpg"));
    select(QStringLiteral("a.jpg"));
    inputWindow.Button1->click();
    EXPECT_TRUE(answerer.asked().isEmpty()) << answerer.texts().join(u'\n').toStdString();
    EXPECT_EQ(STB.panel(0).text(), QStringLiteral("New "));
    EXPECT_EQ(field(kSerialField), QStringLiteral("7"));
    EXPECT_EQ(field(kPictureTypeField), QStringLiteral("JPEG"));
    ASSERT_TRUE(pictureRow(7));
    EXPECT_EQ(pictureRow(7)->first, bytes);
}

TEST_F(PictureBrowserTest, TheFolderIsKeptAtClosingAndAGoneOneGivesTheHomeFolder)
{
    const QString sub = folder.file(QStringLiteral("kept"));
    QDir(folder.path()).mkdir(QStringLiteral("kept"));
    browser.setDirectory(sub);
    browser.ShowBeside();
    // Closing writes the folder under Window / fmDirect.Directory, and a new browser starts there.
    browser.Close1->trigger();
    EXPECT_EQ(settings::IniFile().ReadString(QStringLiteral("Window"), QStringLiteral("fmDirect.Directory"), {}), sub);
    EXPECT_EQ(TFormDirectory(dm, photo, messages, log, viewWindows.FormView()).Directory(), sub);
    QDir(sub).removeRecursively();
    // Once that folder is gone, a new browser starts in the home folder.
    EXPECT_EQ(TFormDirectory(dm, photo, messages, log, viewWindows.FormView()).Directory(), QDir::homePath());
}

} // namespace
