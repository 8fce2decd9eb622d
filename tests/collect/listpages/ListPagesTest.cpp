/*
 * Tests the host, link and picture list pages through their grids. The covered cases are a
 * key-breaking edit, address encoding, the mark column, the order choices and the picture buttons.
 * The fixture builds CrawlListPages on the database that ListsTest prepares. It counts
 * OnShowPicture calls in picturesShown. The answerer catches each message box, so a test can check
 * what was asked and no dialog waits. After rows are written behind a page, its data set is synced
 * so that the grid shows them.
 */
#include "collect/listpages/ListPages.h"

#include "collect/listpages/AddressDelegate.h"
#include "collect/lists/CrawlTables.h"
#include "collect/lists/ListCommands.h"
#include "collect/lists/RunState.h"
#include "platform/dataui/DBGrid.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/RadioGroup.h"
#include "tests/support/CrawlTestFrame.h"
#include "tests/support/EventWait.h"
#include "tests/support/ListsFixture.h"
#include "tests/support/MessageAnswerer.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace collect {
namespace {

class ListPagesTest : public ListsTest {
protected:
    void SetUp() override
    {
        ListsTest::SetUp();
        // Made after the base SetUp, because the pages need the prepared dm3 and session.
        pages = std::make_unique<CrawlListPages>(frame, dm3, start.session.database("Photo"), lists, words, messages,
                                                 PictureListCommands::InFlight{});
        pages->OnShowPicture = [this] { ++picturesShown; };
    }

    void addPictures(int count)
    {
        // Written through the same writers the crawl uses. Three pictures give rows numbered 1 to
        // 3, which the deletion in PictureButtons relies on.
        for (int no = 1; no <= count; ++no)
            writers.WritePictureRecord("pics.example", "http://pics.example/" + QByteArray::number(no) + ".jpg",
                                       opInsert, core::mdEnded);
        pages->DtLinkImg().Sync();
    }

    QModelIndex cell(CrawlListPage &page, int row, const QString &field)
    {
        // Columns are found by field name, not by position. A missing field fails the test and
        // gives an invalid index.
        const dataui::CursorTableModel &model = page.Grid->gridModel();
        for (int column = 0; column < model.columnCount(); ++column)
            if (model.fieldName(column) == field)
                return model.index(row, column);
        ADD_FAILURE() << "no column " << field.toStdString();
        return {};
    }

    // A real click on the item-th button, so the group's handlers run as they would for the user.
    static void choose(ui::RadioGroup &group, int item) { group.findChildren<QRadioButton *>().at(item)->click(); }

    test::CrawlTestFrame frame;
    ui::MessageService messages;
    support::MessageAnswerer answerer{messages};
    RunState run;
    ListCommands lists{frame, dm3, run};
    std::unique_ptr<CrawlListPages> pages;
    int picturesShown = 0;
};

TEST_F(ListPagesTest, HostEditThatBreaksTheKeyKeepsTheRowWithTheEnginesMessage)
{
    int level = 0;
    writers.UpdateHostLink("a.example", 0);
    writers.RegisterHost("b.example", level);
    pages->DtHost().Sync();
    CrawlListPage &page = pages->HostPage();
    const QModelIndex second = cell(page, 1, kHostField);
    ASSERT_EQ(second.data().toString(), "b.example");

    // Renaming the second host to the first one's name breaks the key. The edit is refused, the
    // engine's message is shown, and both rows stay as they were.
    EXPECT_FALSE(page.Grid->gridModel().setData(second, "a.example"));
    // Waited for rather than checked at once, as the message may come after setData has returned.
    ASSERT_TRUE(support::waitFor([&] { return !answerer.asked().isEmpty(); }));
    EXPECT_FALSE(answerer.texts().first().isEmpty());
    EXPECT_EQ(rows("_host", {kHostField, kLinkField}), QStringList({"a.example|0", "b.example|1"}));
    EXPECT_EQ(cell(page, 1, kHostField).data().toString(), "b.example");
    expectNoPendingRow();
    // The host writers work on the grid's cursor and carry on.
    EXPECT_TRUE(writers.RegisterHost("c.example", level));
}

TEST_F(ListPagesTest, TypedAddressIsStoredAsItsUtf8BytesAndShownDecoded)
{
    writers.WriteLinkRecord("pages.example", "http://pages.example/a.html", opInsert, core::mdNotVisited, 1);
    pages->Dtlink().Sync();
    CrawlListPage &page = pages->LinkPage();
    const QModelIndex url = cell(page, 0, kUrlField);
    const QString typed = QStringLiteral("http://pages.example/写真.html");
    AddressDelegate delegate;
    QLineEdit editor;
    editor.setText(typed);
    // The typed text is stored as the AddressText of its UTF-8 bytes. It is decoded again for
    // display and for the editor.
    delegate.setModelData(&editor, &page.Grid->gridModel(), url);

    EXPECT_EQ(rows("_Link.db", {kUrlField}), QStringList({AddressText(typed.toUtf8())}));
    pages->Dtlink().Sync();
    EXPECT_EQ(delegate.displayText(cell(page, 0, kUrlField).data(), {}), typed);
    delegate.setEditorData(&editor, cell(page, 0, kUrlField));
    EXPECT_EQ(editor.text(), typed);
}

TEST_F(ListPagesTest, MarkColumnTogglesOnClickAndShowsNoPicture)
{
    addPictures(1);
    dataui::DBGrid &grid = *pages->PicturePage().Grid;
    const auto mark = [this] { return rows("_LinkIMG.db", {core::kMarkField}).first(); };

    // A click on another column leaves the mark alone. Each click on the mark column switches it
    // between kMark and empty.
    emit grid.clicked(cell(pages->PicturePage(), 0, kUrlField));
    EXPECT_EQ(mark(), "");
    emit grid.clicked(cell(pages->PicturePage(), 0, core::kMarkField));
    EXPECT_EQ(mark(), core::kMark);
    emit grid.clicked(cell(pages->PicturePage(), 0, core::kMarkField));
    EXPECT_EQ(mark(), "");

    // A double click on the mark column only toggles the mark and shows no picture; on any other
    // column it shows one.
    emit grid.doubleClicked(cell(pages->PicturePage(), 0, core::kMarkField));
    EXPECT_EQ(picturesShown, 0);
    emit grid.doubleClicked(cell(pages->PicturePage(), 0, kUrlField));
    EXPECT_EQ(picturesShown, 1);
    expectNoPendingRow();
}

TEST_F(ListPagesTest, OrderChoicesSetTheIndexOfTheGridsCursor)
{
    struct Case {
        const char *page;
        ui::RadioGroup *group;
        int item;
        db::Table &table;
        QString index;
    } cases[] = {
        {"host No", pages->HostPage().Order, 0, dm3.TaHost, kLinkField},
        {"host URL", pages->HostPage().Order, 1, dm3.TaHost, ""},
        {"link URL", pages->LinkPage().Order, 1, dm3.TaLink, "KeyURL"},
        {"link No", pages->LinkPage().Order, 0, dm3.TaLink, ""},
        {"picture URL", pages->PicturePage().Order, 1, dm3.TaLinkImg, "KeyURL"},
        {"picture No", pages->PicturePage().Order, 0, dm3.TaLinkImg, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.page);
        // The other item is chosen first, so that choosing c.item is a change even when it was
        // already selected.
        choose(*c.group, 1 - c.item);
        choose(*c.group, c.item);
        EXPECT_EQ(c.table.IndexName(), c.index);
    }
}

TEST_F(ListPagesTest, PictureButtons)
{
    pages->Button26->click();
    // With no rows, delete still reaches the engine, and its error is the one message asked.
    EXPECT_EQ(answerer.asked().size(), 1) << "deleting from an empty list shows the engine's error";
    answerer.clear();

    addPictures(3);
    // Button6 marks all three rows. Button18 then sets their mode to 0, keeps the marks and leaves
    // the grid shown.
    pages->Button6->click();
    EXPECT_EQ(rows("_LinkIMG.db", {core::kMarkField}), QStringList(3, core::kMark));
    pages->Button18->click();
    EXPECT_FALSE(pages->PicturePage().Grid->isHidden());
    EXPECT_EQ(rows("_LinkIMG.db", {kModeField, core::kMarkField}), QStringList(3, "0|" + core::kMark));

    // The second row (No 2) is selected, so deleting leaves Nos 1 and 3.
    pages->PicturePage().Grid->setCurrentIndex(cell(pages->PicturePage(), 1, kNoField));
    pages->Button26->click();
    EXPECT_EQ(rows("_LinkIMG.db", {kNoField}), QStringList({"1", "3"}));

    run.FPictureLinkCount = 2;
    // Emptying clears the picture list and resets the run's count from 2 to 0 without asking
    // anything.
    pages->PicturePage().EmptyButton->click();
    EXPECT_EQ(rows("_LinkIMG.db", {kNoField}), QStringList());
    EXPECT_EQ(run.FPictureLinkCount, 0);
    EXPECT_TRUE(answerer.asked().isEmpty());
    expectNoPendingRow();
}

} // namespace
} // namespace collect
