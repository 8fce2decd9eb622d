// The folder chooser and the folder command: the chooser's saved place and folder, its two
// answers, and what a chosen folder changes in the main window and the settings window.

#include "collect/folder/FolderCommand.h"
#include "collect/folder/LmSelDir.h"
#include "platform/settings/IniFile.h"
#include "platform/ui/WindowGeometry.h"
#include "tests/support/ConfigHome.h"
#include "tests/support/FolderCases.h"
#include "tests/support/ScratchMount.h"
#include "tests/support/WarningLog.h"
#include "tests/collect/folder/FilesFixture.h"
#include "tests/support/EventWait.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>

namespace collect::test {
namespace {

// Chooser tests on the FilesTest fixture, which deletes the default settings file before each
// test, so each one starts with nothing saved.
class FolderChooserTest : public FilesTest {
protected:
    static QString storedFolder()
    {
        // "<absent>" tells a missing key apart from a saved empty folder.
        return settings::IniFile().ReadString("Window", "fmSelectDir.Directory", "<absent>");
    }
    // Answers the chooser's next showing with `button`, once the dialog runs.
    static void pressWhenShown(QPushButton *button)
    {
        // A zero-delay timer fires only once the modal dialog's event loop is running, so the
        // click reaches the shown dialog; with `button` as the context, the call is dropped if the
        // button is destroyed first.
        QTimer::singleShot(0, button, [button] { button->click(); });
    }
};

TEST_F(FolderChooserTest, FirstStartShowsTheDesignPlaceAndTheCurrentFolder)
{
    const QString current = QDir::currentPath();
    TFormSelectDir chooser(frame);
    // With no saved place, the chooser keeps its design geometry; the default mask covers the
    // three picture kinds.
    EXPECT_EQ(ui::WindowGeometry::of(chooser), (ui::WindowGeometry{105, 85, 328, 349}));
    EXPECT_EQ(chooser.Directory(), current);
    EXPECT_EQ(chooser.windowTitle(), "ディレクトリ選択");
    EXPECT_EQ(chooser.FileEdit->text(), "*.jpg;*.gif;*.bmp");
}

TEST_F(FolderChooserTest, SavedFolderIsRestoredUnlessItIsGone)
{
    makeFolder("saved");
    struct Case {
        QString stored;
        QString shown;
    } cases[] = {
        {inTree("saved"), inTree("saved")},
        {inTree("gone"), QDir::currentPath()},
        {"", QDir::currentPath()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        // Written before the chooser is built, because the chooser reads it on construction.
        settings::IniFile().WriteString("Window", "fmSelectDir.Directory", c.stored);
        TFormSelectDir chooser(frame);
        EXPECT_EQ(chooser.Directory(), c.shown);
    }
}

// Whatever the answer, closing saves the place and the folder, and the chooser keeps showing
// that folder; the process's own current folder is left alone.
TEST_F(FolderChooserTest, ClosingSavesPlaceAndFolderWhateverTheAnswer)
{
    const QString current = QDir::currentPath();
    makeFolder("one");
    makeFolder("two");
    TFormSelectDir chooser(frame);
    // Moves the chooser off its design place so that the saved Left shows the place it really had.
    chooser.move(140, 120);

    ASSERT_TRUE(chooser.setDirectory(inTree("one")));
    pressWhenShown(chooser.Button1);
    // Button1 cancels, yet the folder and place are still saved.
    EXPECT_EQ(chooser.ShowModal(), ui::mrCancel);
    EXPECT_EQ(storedFolder(), inTree("one"));
    EXPECT_EQ(settings::IniFile().ReadInteger("Window", "fmSelectDir.Left", -1), chooser.pos().x());

    ASSERT_TRUE(chooser.setDirectory(inTree("two")));
    // A missing folder is refused and "two" stays the chooser's folder, as the ChooseFolder result
    // below shows.
    EXPECT_FALSE(chooser.setDirectory(inTree("missing")));
    pressWhenShown(chooser.Button2);
    EXPECT_EQ(chooser.ChooseFolder(), inTree("two"));
    EXPECT_EQ(storedFolder(), inTree("two"));
    // Choosing a folder never changes the process's current folder.
    EXPECT_EQ(QDir::currentPath(), current);
}

TEST_F(FolderChooserTest, MovesToEveryReadableFolderWhateverItsNameAndToNothingElse)
{
    TFormSelectDir chooser(frame);
    support::ExpectMovesOnlyToReadableFolders(chooser, support::FolderCases(tree.path()));
}

TEST_F(FolderChooserTest, APathTypedInTheBoxIsMovedToOnEnterAndTheDialogStaysOpen)
{
    makeFolder("typed/深い/フォルダ");
    makeFile("typed/file.txt");
    TFormSelectDir chooser(frame);
    chooser.show();
    // The box shows the folder with native separators.
    EXPECT_EQ(chooser.EditDirectory->text(), QDir::toNativeSeparators(chooser.Directory()));
    struct Case {
        const char *label;
        QString typed;
        QString directory;
    } cases[] = {
        {"a readable folder", inTree("typed/深い/フォルダ"), inTree("typed/深い/フォルダ")},
        {"with blanks around and a trailing slash", " " + inTree("typed") + "/ ", inTree("typed")},
        {"a folder that is not there", inTree("nowhere"), inTree("typed")},
        {"a file", inTree("typed/file.txt"), inTree("typed")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        chooser.EditDirectory->setText(c.typed);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // Enter is sent to the box itself; the check below that the dialog is still visible shows
        // it does not accept the dialog.
        QCoreApplication::sendEvent(chooser.EditDirectory, &enter);
        EXPECT_EQ(chooser.Directory(), c.directory);
        EXPECT_TRUE(chooser.isVisible());
    }
    chooser.hide();
}

TEST_F(FolderChooserTest, TheFolderTreeShowsALongNameWholeAndScrollsSideways)
{
    const QString deep = QStringLiteral("一段目/二段目/三段目/とても長い日本語のフォルダの名前で幅に収まらない");
    makeFolder(deep);
    TFormSelectDir chooser(frame);
    ASSERT_TRUE(chooser.setDirectory(inTree(deep)));
    chooser.show();
    QTreeView &tree = *chooser.DirectoryListBox1;
    const auto current = [&] { return tree.currentIndex().data().toString(); };
    // The folder tree loads in the background, so the test waits until the deepest folder is
    // current.
    ASSERT_TRUE(support::waitFor([&] { return current() == deep.section(u'/', -1); }))
        << current().toStdString();
    tree.scrollTo(tree.currentIndex());
    const QRect shown = tree.visualRect(tree.currentIndex());
    EXPECT_TRUE(support::waitFor([&] {
        // The first column must fit the whole name plus its indent, which is the item's left edge;
        // no eliding, and a horizontal scroll bar for the rest.
        return tree.columnWidth(0) >= tree.fontMetrics().horizontalAdvance(current()) + shown.left();
    })) << tree.columnWidth(0);
    EXPECT_GT(tree.horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(tree.textElideMode(), Qt::ElideNone);
    chooser.hide();
}

TEST_F(FolderChooserTest, AStoreThatRefusesPlaceAndFolderIsReportedOnTheErrorLogOnce)
{
    // A 64 KiB scratch file system holds the settings file; without one the test is skipped.
    support::ScratchMount disk(64 * 1024);
    if (!disk.failure().isEmpty())
        GTEST_SKIP() << disk.failure().toStdString();
    support::ConfigHome home(disk.path());
    TFormSelectDir chooser(frame);
    // Closing while the store is writable reports nothing.
    chooser.reject();
    EXPECT_EQ(frame.errors, QStringList());

    // After the read-only remount, saving fails, and one close yields exactly one error line
    // naming the settings file.
    ASSERT_TRUE(disk.remountReadOnly());
    support::WarningLog warnings;
    chooser.reject();
    ASSERT_EQ(frame.errors.size(), 1);
    EXPECT_TRUE(frame.errors[0].contains(settings::IniFile::defaultPath())) << qPrintable(frame.errors[0]);
}

// The chooser is created hidden at start-up and stays so most of the time: only while it
// shows does it hold the file-system models that list and watch folders.
TEST_F(FolderChooserTest, FileListShowsTheFolderFilesOfTheMaskOnlyWhileShown)
{
    for (const char *name : {"a.jpg", "B.GIF", "c.bmp", "d.txt"})
        makeFile(name);
    TFormSelectDir chooser(frame);
    ASSERT_TRUE(chooser.setDirectory(tree.path()));
    const auto diskModels = [&] { return chooser.findChildren<QFileSystemModel *>().size(); };
    // Hidden, the chooser holds no file-system models; shown, it holds two, one for the folder
    // tree and one for the file list.
    EXPECT_EQ(diskModels(), 0);
    chooser.show();
    EXPECT_EQ(diskModels(), 2);
    const auto shownFiles = [&] {
        QAbstractItemModel *model = chooser.FileListBox1->model();
        QStringList names;
        // With no model, the list counts as empty.
        if (!model)
            return names;
        const QModelIndex root = chooser.FileListBox1->rootIndex();
        for (int row = 0; row < model->rowCount(root); ++row)
            names << model->index(row, 0, root).data().toString();
        names.sort();
        return names;
    };
    // The default mask matches "B.GIF" whatever its case and leaves out "d.txt".
    EXPECT_TRUE(support::waitFor([&] { return shownFiles() == QStringList{"B.GIF", "a.jpg", "c.bmp"}; }))
        << shownFiles().join(',').toStdString();

    // The second filter choice narrows the mask to JPEG alone; the signal is emitted by hand
    // because setting the index does not emit activated.
    chooser.FilterComboBox1->setCurrentIndex(1);
    emit chooser.FilterComboBox1->activated(1);
    EXPECT_EQ(chooser.FileEdit->text(), "*.jpg");
    EXPECT_TRUE(support::waitFor([&] { return shownFiles() == QStringList{"a.jpg"}; }))
        << shownFiles().join(',').toStdString();

    chooser.hide();
    // Hiding drops both models and empties the list; showing again rebuilds it with the mask
    // chosen before.
    EXPECT_EQ(diskModels(), 0);
    EXPECT_EQ(shownFiles(), QStringList());
    chooser.show();
    EXPECT_TRUE(support::waitFor([&] { return shownFiles() == QStringList{"a.jpg"}; }))
        << shownFiles().join(',').toStdString();
    EXPECT_EQ(chooser.FileEdit->text(), "*.jpg");
    chooser.hide();
}

TEST_F(FolderChooserTest, ChosenFolderGoesToTheFolderBoxAndTheStartFolder)
{
    makeFolder("photos");
    makeFolder("more");
    TFormSelectDir chooser(frame);
    FolderCommand command(frame, chooser, *settings);
    // Each choice sets the folder, queues the answer and runs the folder command.
    const auto choose = [&](const QString &folder, QPushButton *answer) {
        ASSERT_TRUE(chooser.setDirectory(folder));
        pressWhenShown(answer);
        command.BtDirectoryClick();
    };
    const auto history = [&] {
        QStringList items;
        for (int i = 0; i < frame.ComboDirectory().count(); ++i)
            items << frame.ComboDirectory().itemText(i);
        return items;
    };

    choose(inTree("photos"), chooser.Button2);
    choose(inTree("more"), chooser.Button2);
    // The newest folder goes first; choosing one already listed moves it to the front instead of
    // listing it twice.
    EXPECT_EQ(history(), (QStringList{inTree("more"), inTree("photos")}));
    choose(inTree("photos"), chooser.Button2);
    EXPECT_EQ(history(), (QStringList{inTree("photos"), inTree("more")}));
    EXPECT_EQ(frame.ComboDirectory().currentText(), inTree("photos"));
    EXPECT_EQ(settings->EditStart()->text(), inTree("photos"));

    // A cancelled choice leaves the folder box, the start folder and the history as they were.
    choose(inTree("more"), chooser.Button1);
    EXPECT_EQ(frame.ComboDirectory().currentText(), inTree("photos"));
    EXPECT_EQ(settings->EditStart()->text(), inTree("photos"));
    EXPECT_EQ(history(), (QStringList{inTree("photos"), inTree("more")}));
}

} // namespace
} // namespace collect::test
