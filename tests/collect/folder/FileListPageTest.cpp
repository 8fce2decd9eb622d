// The file-list page: the preview and its fitting, the grid's cell click, marking, deleting
// the marked entries with their files, and the current picture in a view window.

#include "collect/folder/FilePreview.h"
#include "core/NativePath.h"
#include "core/PictureFile.h"
#include "kit/MsgBtn.h"
#include "platform/dataui/DBGrid.h"
#include "platform/picture/Picture.h"
#include "platform/ui/RadioGroup.h"
#include "tests/collect/folder/FilesFixture.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/pictures/TestPictures.h"
#include "viewers/LmView.h"
#include "viewers/PictureControl.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QAction>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>

#include <cerrno>
#include <optional>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

void PrintTo(const QSize &size, std::ostream *out) { *out << size.width() << " x " << size.height(); }

namespace collect::test {
namespace {

class FileListPageTest : public FilesTest {
protected:
    // Lists the files (made as pictures of `size`) and puts the grid on the first row.
    void listPictures(const QStringList &names, QSize size = {40, 30})
    {
        for (const QString &name : names)
            listRow(makePicture(name, size));
        dm3.TaList.First();
        DtList->Sync();
    }
    // Walks to the entry in whatever order the page has put the list.
    void goTo(const QString &name)
    {
        db::Table &list = dm3.TaList;
        for (list.First(); !list.Eof(); list.Next())
            if (list.FieldByName("フルパス名").AsString() == inTree(name))
                break;
        ASSERT_FALSE(list.Eof()) << name.toStdString();
        DtList->Sync();
    }
    QString mark(const QString &name)
    {
        db::Table &table = dm3.TaList2;
        table.Open();
        return table.FindKey({inTree(name)}) ? table.FieldByName("印").AsString() : "<gone>";
    }
    QSize frameSize() const { return page->Preview->PanelImage->size(); }
    QString sizeLabels() const
    {
        return page->Preview->LabelWidth->text() + 'x' + page->Preview->LabelHeight->text();
    }
    const QImage &shown() const { return page->Preview->Image->picture(); }
    void setOptions(bool stretch, bool keepRatio)
    {
        page->CheckStretch->setChecked(stretch);
        page->CheckHiritsu->setChecked(keepRatio);
    }
};

TEST_F(FileListPageTest, PreviewShowsThePictureAndItsSize)
{
    struct Case {
        const char *name;
        const char *format;
        QSize size;
        QSize frame;
    } cases[] = {
        {"wide.jpg", "JPG", {400, 300}, {273, 204}},
        {"tall.gif", "GIF", {300, 400}, {216, 288}},
        {"square.bmp", "BMP", {500, 500}, {288, 288}},
    };
    for (const Case &c : cases)
        listRow(makePicture(c.name, c.size, c.format));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        goTo(c.name);
        page->ShowListFile();
        EXPECT_EQ(stb(4), inTree(c.name));
        EXPECT_EQ(frameSize(), c.frame);
        EXPECT_EQ(sizeLabels(), QStringLiteral("%1x%2").arg(c.size.width()).arg(c.size.height()));
        EXPECT_FALSE(shown().isNull());
    }
    // The picture control keeps its place and size whatever the frame's.
    EXPECT_EQ(page->Preview->Image->geometry(), QRect(0, 1, 261, 213));
}

// Stretched, the control gets a decode at about its own scale, close to the full picture made
// small; at its own size, as much of the full picture as it shows.
TEST_F(FileListPageTest, StretchedPreviewIsAScaledDecode)
{
    listPictures({"big.jpg"}, {1600, 1200});
    page->ShowListFile();
    const QImage full = core::LoadPicture(inTree("big.jpg")).Decode();

    EXPECT_EQ(shown().size(), QSize(400, 300));
    EXPECT_EQ(sizeLabels(), "1600x1200");
    const QImage reduced = full.scaled(shown().size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    double difference = 0;
    for (int y = 0; y < reduced.height(); ++y)
        for (int x = 0; x < reduced.width(); ++x)
            difference += std::abs(qGreen(reduced.pixel(x, y)) - qGreen(shown().pixel(x, y)));
    EXPECT_LT(difference / (reduced.width() * reduced.height()), 3.0);

    page->CheckStretch->click();
    EXPECT_EQ(shown(), full.copy(QRect(QPoint(0, 0), FilePreview::kImageSize)).convertToFormat(shown().format()));
    EXPECT_FALSE(page->Preview->Image->stretch());
    EXPECT_EQ(frameSize(), QSize(273, 288));
}

TEST_F(FileListPageTest, FitBeforeAnyPictureLeavesTheLabels)
{
    page->Preview->LabelWidth->setText("7");
    page->FitPreview(true, true);
    EXPECT_EQ(frameSize(), QSize(273, 288));
    EXPECT_EQ(page->Preview->LabelWidth->text(), "7");
    page->FitPreview(true, false);
    EXPECT_EQ(sizeLabels(), "0x0");
}

// A file that is no picture of its kind shows no picture and an error line; it never keeps the
// previous entry's picture, and nothing crashes.
TEST_F(FileListPageTest, PictureThatCannotBeShownLeavesThePreviewEmpty)
{
    const QByteArray jpeg = PictureBytes({64, 48});
    listPictures({"good.jpg"}, {64, 48});
    struct Case {
        const char *name;
        QByteArray content; // null: no file at all
    } cases[] = {
        {"truncated.jpg", jpeg.left(jpeg.size() / 2)},
        {"empty.jpg", ""},
        {"png-named.jpg", PictureBytes({64, 48}, "PNG")},
        {"jpeg-named.gif", jpeg},
        {"garbage.bmp", QByteArray(500, '\x7f')},
        {"gone.jpg", QByteArray()},
        {"unknown.png", PictureBytes({64, 48}, "PNG")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        goTo("good.jpg");
        page->ShowListFile();
        ASSERT_FALSE(shown().isNull());
        const QString path = c.content.isNull() ? inTree(c.name) : makeFile(c.name, c.content);
        listRow(path);
        goTo(c.name);
        frame.errors.clear();

        page->ShowListFile();

        EXPECT_EQ(stb(4), path);
        EXPECT_TRUE(shown().isNull());
        EXPECT_EQ(sizeLabels(), "0x0");
        ASSERT_EQ(frame.errors.size(), 1);
        EXPECT_TRUE(frame.errors[0].startsWith("Picture Error : " + path + " (")) << frame.errors[0].toStdString();
    }
}

// A listed path, or the single fetch's picture, that names no readable picture file is refused
// unread: the preview empties with its error line, and no view window opens.
TEST_F(FileListPageTest, PathsThatNameNoPictureToReadAreRefusedUnread)
{
    listPictures({"good.jpg"});
    for (const support::HostileFile &file : support::MakeHostileFiles(inTree({}))) {
        SCOPED_TRACE(file.what);
        listRow(file.path);
        goTo(QFileInfo(file.path).fileName());
        frame.errors.clear();
        const support::PipeWatchdog watchdog(inTree("pipe.jpg"));
        const qint64 before = support::BytesReadSoFar();

        page->ShowListFile();
        EXPECT_THROW(page->ShowPictureFile(file.path), std::exception);

        EXPECT_FALSE(watchdog.Fired()) << "blocked on the pipe";
        EXPECT_LT(support::BytesReadSoFar() - before, 64 << 10);
        EXPECT_TRUE(shown().isNull());
        ASSERT_EQ(frame.errors.size(), 1) << frame.errors.join('\n').toStdString();
        EXPECT_TRUE(frame.errors[0].startsWith("Picture Error : " + file.path + " (")) << frame.errors[0].toStdString();
        EXPECT_FALSE(viewWindows.FormView().isVisible());
    }
    EXPECT_TRUE(answerer.asked().isEmpty());
}

// A picture too large to decode whole shows in the preview as the control needs it; the view
// window, which needs it whole, says so in one line.
TEST_F(FileListPageTest, AVeryLargePictureShowsAsThePreviewNeedsIt)
{
    listRow(makeFile("large.jpg", picture_test::UniformGreyJpeg({10000, 10000})));
    goTo("large.jpg");
    for (const bool stretch : {false, true}) {
        SCOPED_TRACE(stretch);
        setOptions(stretch, true);
        frame.errors.clear();
        page->ShowListFile();
        EXPECT_EQ(shown().size(), stretch ? QSize(1250, 1250) : FilePreview::kImageSize);
        EXPECT_EQ(sizeLabels(), "10000x10000");
        EXPECT_TRUE(frame.errors.isEmpty()) << frame.errors.join('\n').toStdString();

        page->ShowListPicture();
        ASSERT_EQ(frame.errors.size(), 1);
        EXPECT_TRUE(frame.errors[0].startsWith("JPEG Error : " + inTree("large.jpg") + " (")) << frame.errors[0].toStdString();
        EXPECT_FALSE(viewWindows.FormView().isVisible());
    }
    EXPECT_TRUE(answerer.asked().isEmpty());
}

TEST_F(FileListPageTest, CellClickTogglesTheMarkOrShowsTheEntry)
{
    listPictures({"a.jpg", "b.jpg"});
    const auto click = [&](int row, int column) {
        const QModelIndex cell = page->DBGridList->model()->index(row, column);
        page->DBGridList->setCurrentIndex(cell);
        emit page->DBGridList->clicked(cell);
    };
    const int markColumn = 3;
    ASSERT_EQ(page->DBGridList->gridModel().fieldName(markColumn), "印");

    click(1, markColumn);
    EXPECT_EQ(mark("b.jpg"), "〆");
    EXPECT_EQ(stb(4), "");
    EXPECT_TRUE(shown().isNull());
    click(1, markColumn);
    EXPECT_EQ(mark("b.jpg"), "");

    click(0, 2);
    EXPECT_EQ(stb(4), inTree("a.jpg"));
    EXPECT_FALSE(shown().isNull());
    EXPECT_EQ(mark("a.jpg"), "");

    // Switching the ratio option loads the entry again and never touches a mark.
    click(1, markColumn);
    page->CheckHiritsu->click();
    EXPECT_EQ(mark("b.jpg"), "〆");
    EXPECT_EQ(stb(4), inTree("b.jpg"));
}

// A right click on a row is first a click on it: the path panel and the preview follow it.
TEST_F(FileListPageTest, RightClickFirstShowsItsRow)
{
    listPictures({"a.jpg", "b.jpg"});
    QWidget *cells = page->DBGridList->viewport();
    const QPoint at = page->DBGridList->visualRect(page->DBGridList->model()->index(1, 2)).center();
    QContextMenuEvent press(QContextMenuEvent::Mouse, at, cells->mapToGlobal(at));
    QApplication::sendEvent(cells, &press);
    page->PopupDelete->hide();
    EXPECT_EQ(stb(4), inTree("b.jpg"));
    EXPECT_FALSE(shown().isNull());
}

TEST_F(FileListPageTest, MarkAllMarksEveryEntry)
{
    page->Button2->click();
    EXPECT_EQ(listed(), QStringList());

    listPictures({"a.jpg", "b.jpg", "c.jpg"});
    page->Button2->click();
    for (const char *name : {"a.jpg", "b.jpg", "c.jpg"})
        EXPECT_EQ(mark(name), "〆") << name;
    EXPECT_TRUE(dm3.TaList2.Active());
}

// Sets the immutable attribute of a folder, so that not even root can delete what it holds;
// the attribute is taken off again with the object.
class ImmutableFolder final {
public:
    explicit ImmutableFolder(const QString &folder)
        : descriptor_(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY))
    {
        int flags = 0;
        set_ = descriptor_ >= 0 && ::ioctl(descriptor_, FS_IOC_GETFLAGS, &flags) == 0
               && (flags |= FS_IMMUTABLE_FL, ::ioctl(descriptor_, FS_IOC_SETFLAGS, &flags) == 0);
    }
    ~ImmutableFolder()
    {
        int flags = 0;
        if (set_ && ::ioctl(descriptor_, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(descriptor_, FS_IOC_SETFLAGS, &flags);
        }
        if (descriptor_ >= 0)
            ::close(descriptor_);
    }
    ImmutableFolder(const ImmutableFolder &) = delete;
    ImmutableFolder &operator=(const ImmutableFolder &) = delete;

    bool isSet() const { return set_; }

private:
    int descriptor_;
    bool set_ = false;
};

TEST_F(FileListPageTest, DeletingCountsWhatWasReallyRemoved)
{
    QStringList names;
    for (int i = 0; i < 10; ++i)
        names << QStringLiteral("p%1.jpg").arg(i);
    listPictures(names);
    for (const char *name : {"p2.jpg", "p5.jpg", "p9.jpg"}) {
        goTo(name);
        dm3.ToggleMark(dm3.TaList);
    }
    goTo("p5.jpg");

    EXPECT_TRUE(page->DeleteMarkedFiles());

    EXPECT_EQ(stb(0), "削除完了 : 3 件");
    for (const char *name : {"p2.jpg", "p5.jpg", "p9.jpg"}) {
        EXPECT_FALSE(QFile::exists(inTree(name))) << name;
        EXPECT_EQ(mark(name), "<gone>") << name;
    }
    EXPECT_EQ(listed().size(), 7);
    // The preview follows the grid to the row after the deleted one.
    EXPECT_EQ(stb(4), inTree("p6.jpg"));
    EXPECT_FALSE(shown().isNull());
}

TEST_F(FileListPageTest, FileThatCannotBeDeletedKeepsItsRowAndMark)
{
    listPictures({"kept/locked.jpg", "free.jpg"});
    listRow(inTree("already-gone.jpg"), core::kMark);
    for (const char *name : {"kept/locked.jpg", "free.jpg"}) {
        goTo(name);
        dm3.ToggleMark(dm3.TaList);
    }
    const QString folder = inTree("kept");
    std::optional<ImmutableFolder> immutable;
    if (::geteuid() == 0) {
        immutable.emplace(folder);
        if (!immutable->isSet())
            GTEST_SKIP() << "as root only an immutable folder refuses a deletion, and this file system has none";
    } else {
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }

    EXPECT_TRUE(page->DeleteMarkedFiles());

    EXPECT_EQ(stb(0), "削除完了 : 2 件  削除失敗 : 1 件");
    EXPECT_TRUE(QFile::exists(inTree("kept/locked.jpg")));
    EXPECT_EQ(mark("kept/locked.jpg"), "〆");
    EXPECT_EQ(mark("free.jpg"), "<gone>");
    EXPECT_EQ(mark("already-gone.jpg"), "<gone>");

    // With only that file marked, nothing is removed, and the failure is told, not asked about.
    EXPECT_FALSE(page->DeleteMarkedFiles());
    EXPECT_EQ(stb(0), "削除完了 : 0 件  削除失敗 : 1 件");
    EXPECT_EQ(answerer.texts(), QStringList());
    immutable.reset();
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(listed(), QStringList{"kept/locked.jpg"});
}

TEST_F(FileListPageTest, NothingMarkedAsksForASelection)
{
    listPictures({"a.jpg"});
    EXPECT_FALSE(page->DeleteMarkedFiles());
    EXPECT_EQ(answerer.texts(), QStringList{"リストを選択してください"});
    EXPECT_TRUE(QFile::exists(inTree("a.jpg")));
    EXPECT_EQ(stb(0), "");
}

// The page's delete button asks first and acts only on OK; the pop-up command acts at once.
TEST_F(FileListPageTest, DeleteButtonAsksThePopupDoesNot)
{
    listPictures({"a.jpg", "b.jpg"});
    page->Button2->click();
    EXPECT_EQ(page->MsgBitBtn2->displayMsg(), "ファイル削除ＯＫ？");

    answerer.queue(ui::mrCancel);
    page->MsgBitBtn2->click();
    EXPECT_EQ(answerer.texts(), QStringList{"ファイル削除ＯＫ？"});
    EXPECT_EQ(listed().size(), 2);

    answerer.clear();
    answerer.queue(ui::mrOk);
    page->MsgBitBtn2->click();
    EXPECT_EQ(answerer.texts(), QStringList{"ファイル削除ＯＫ？"});
    EXPECT_EQ(listed(), QStringList());
    EXPECT_EQ(stb(0), "削除完了 : 2 件");

    listPictures({"c.jpg"});
    page->Button2->click();
    answerer.clear();
    page->Delete1->trigger();
    EXPECT_EQ(answerer.texts(), QStringList());
    EXPECT_EQ(listed(), QStringList());
}

// The view window shows the picture at its own size, even when the preview shows a reduced
// decode, and is named after the entry's file name.
TEST_F(FileListPageTest, ShowListPictureOpensTheFullPicture)
{
    viewWindows.FSingleView = true;
    listPictures({"sub/photo.jpg"}, {1280, 960});
    page->ShowListFile();
    ASSERT_LT(shown().width(), 1280);

    page->ShowListPicture();
    viewers::TFormView &view = viewWindows.FormView();
    EXPECT_EQ(view.windowTitle(), "photo.jpg (1280 x 960)");
    EXPECT_EQ(view.Image1->picture().size(), QSize(1280, 960));

    listRow(makeFile("broken.jpg", "not a picture"));
    goTo("broken.jpg");
    page->ShowListFile();
    page->ShowListPicture();
    EXPECT_EQ(view.windowTitle(), "broken.jpg (0 x 0)");
    view.close();
}

TEST_F(FileListPageTest, OrderChoicesSelectTheListIndex)
{
    const char *indexes[] = {"作成日", "サイズ", "", "ファイル名"};
    const QList<QRadioButton *> items = page->RadioHyouji->findChildren<QRadioButton *>();
    ASSERT_EQ(items.size(), 4);
    for (int item = 3; item >= 0; --item) {
        SCOPED_TRACE(item);
        items[item]->click();
        EXPECT_EQ(page->ApplyFileListOrder(), indexes[item]);
        EXPECT_EQ(dm3.TaList.IndexName(), indexes[item]);
    }
    page->RadioHyouji->setItemIndex(-1);
    EXPECT_EQ(page->ApplyFileListOrder(), "");
}

// A name that is no UTF-8 is previewed and deleted by its own bytes.
TEST_F(FileListPageTest, EntryWithAForeignNameIsShownAndDeleted)
{
    const QByteArray bytes = core::PathBytes(inTree("")) + "\x8E\xCA\x90\x5E.jpg";
    WriteBytes(bytes, PictureBytes({50, 40}));
    listRow(core::PathText(bytes), core::kMark);
    dm3.TaList.First();
    DtList->Sync();

    page->ShowListFile();
    EXPECT_EQ(sizeLabels(), "50x40");

    EXPECT_TRUE(page->DeleteMarkedFiles());
    EXPECT_NE(::access(bytes.constData(), F_OK), 0);
    EXPECT_EQ(errno, ENOENT);
}

} // namespace
} // namespace collect::test
