// The field controls on a data source: what they show as the table moves or is written, and
// what the user's typing and clicks put into the pending row.

#include "platform/dataui/DBEdit.h"
#include "platform/dataui/DBImage.h"
#include "platform/dataui/DBMemo.h"
#include "platform/dataui/DBRadioGroup.h"
#include "platform/dataui/DataSource.h"
#include "platform/dataui/NavigatorBar.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "tests/support/TempHome.h"
#include "tests/support/pictures/TestPictures.h"

#include <QCoreApplication>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

using dataui::DataSource;

namespace {

// One turn of the event loop: the source's look after a change.
void turn() { QCoreApplication::processEvents(); }

// Selects all first, so the keys replace what the edit shows: over "a", typing "x" leaves "x", not
// "ax".
void type(QLineEdit &edit, const QString &text)
{
    edit.selectAll();
    QTest::keyClicks(&edit, text);
}

// Table "Records" keyed on No, with a field of each kind the controls show; the source's
// cursor stands on the first of three rows.
class DataControlsTest : public ::testing::Test {
protected:
    // Defines and creates Records, then opens it through a second Table object as the cursor under
    // test. Record 3 gets a null Indexed for the radio group's blank case; Note and Image stay
    // empty until a test writes them.
    void SetUp() override
    {
        session = std::make_unique<db::Session>(dir.path());
        db::Table create(*session, "Records");
        create.fieldDefs().Add("No", db::FieldType::Integer, 0, true);
        create.fieldDefs().Add("Title", db::FieldType::String, 20);
        create.fieldDefs().Add("Size", db::FieldType::Integer);
        create.fieldDefs().Add("Shot", db::FieldType::Date);
        create.fieldDefs().Add("Note", db::FieldType::Memo);
        create.fieldDefs().Add("Indexed", db::FieldType::Boolean);
        create.fieldDefs().Add("Image", db::FieldType::Graphic);
        create.indexDefs().Add("", {"No"}, true);
        create.CreateTable();
        table = std::make_unique<db::Table>(*session, "Records");
        table->Open();
        addRecord(1, "a", 100, QDate(2026, 1, 1), false);
        addRecord(2, "b", 200, QDate(2026, 2, 2), true);
        addRecord(3, "c", 300, QDate(2026, 3, 3), QVariant());
        // The cursor stands on record 1 before the source is made, so the controls start on it.
        table->First();
        source = std::make_unique<DataSource>(*table, session->database("Photo"));
        // Error reports are collected rather than shown, so tests can count and read them.
        source->setErrorReport([this](const QString &message) { reports << message; });
    }

    void addRecord(int no, const QString &title, int size, QDate shot, const QVariant &indexed)
    {
        table->Append();
        table->FieldByName("No").setAsInteger(no);
        table->FieldByName("Title").setAsString(title);
        table->FieldByName("Size").setAsInteger(size);
        table->FieldByName("Shot").setValue(shot);
        table->FieldByName("Indexed").setValue(indexed);
        table->Post();
    }

    // Record `no` as stored, read through a cursor of its own.
    db::Field stored(int no, const QString &field)
    {
        // A fresh cursor on each call, so the value read is what was stored, not the source's
        // pending row. It is kept in a member, so it stays open after the call returns.
        other = std::make_unique<db::Table>(*session, "Records");
        other->Open();
        EXPECT_TRUE(other->FindKey({no}));
        return other->FieldByName(field);
    }

    void writeStored(int no, const QString &field, const QVariant &value)
    {
        // Writes through the other cursor, so the source's table sees a change it did not make.
        db::Field f = stored(no, field);
        other->Edit();
        f.setValue(value);
        other->Post();
    }

    QStringList reports;
    support::ScratchDir dir;
    std::unique_ptr<db::Session> session;
    std::unique_ptr<db::Table> table;
    std::unique_ptr<db::Table> other;
    std::unique_ptr<DataSource> source;
};

// Move: the navigator's next button.
enum class Then { Move, Cancel, Enter };

// After typing into record 1 and then acting, a case says what record 1 stores, what the edit
// shows, the table's state, and the report.
struct EditCase {
    const char *name;
    const char *field;
    bool readOnly;
    const char *typed;
    Then then;
    const char *storedAfter; // record 1's field
    const char *shownAfter;
    db::DatasetState stateAfter;
    const char *report; // the start of the one report, or none
};

void PrintTo(const EditCase &c, std::ostream *out) { *out << c.name; }

class EditCaseTest : public DataControlsTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(EditCaseTest, TypedTextGoesIntoThePendingRow)
{
    const EditCase &c = GetParam();
    dataui::DBEdit edit(*source, c.field);
    edit.setReadOnly(c.readOnly);
    type(edit, c.typed);
    // The navigator is made after the edit has its typed text, and its error reports go to the
    // same list.
    dataui::NavigatorBar navigator(*source, [this](const QString &message) { reports << message; });
    switch (c.then) {
    case Then::Move: navigator.Next->click(); break;
    case Then::Cancel: source->Cancel(); break;
    case Then::Enter: QTest::keyClick(&edit, Qt::Key_Return); break;
    }
    turn();
    // For MovePostsTheTypedText, "x" is typed over "a" and Next posts it: record 1 stores "x", the
    // edit shows record 2's "b", and the table is back in Browse.
    EXPECT_EQ(stored(1, c.field).AsString().toStdString(), c.storedAfter);
    EXPECT_EQ(edit.text().toStdString(), c.shownAfter);
    EXPECT_EQ(table->State(), c.stateAfter);
    // An assertion, so a missing report stops the test before reports[0] is read.
    ASSERT_EQ(reports.size(), c.report ? 1 : 0) << reports.join('\n').toStdString();
    if (c.report) {
        EXPECT_TRUE(reports[0].startsWith(c.report)) << reports[0].toStdString();
    }
}

// IntegerIsParsed stores "0250" as 250 and shows record 2's 200. A refused "12x" keeps record 1 at
// 100 and the row in Edit; even Next leaves the edit on "12x", with one report.
INSTANTIATE_TEST_SUITE_P(
    Edits, EditCaseTest,
    ::testing::Values(
        EditCase{"MovePostsTheTypedText", "Title", false, "x", Then::Move, "x", "b", db::DatasetState::Browse, nullptr},
        EditCase{"CancelBringsTheStoredTextBack", "Title", false, "x", Then::Cancel, "a", "a",
                 db::DatasetState::Browse, nullptr},
        EditCase{"ReadOnlyTakesNothing", "Title", true, "x", Then::Enter, "a", "a", db::DatasetState::Browse, nullptr},
        EditCase{"IntegerIsParsed", "Size", false, "0250", Then::Move, "250", "200", db::DatasetState::Browse, nullptr},
        EditCase{"DateIsParsed", "Shot", false, "2026/1/5", Then::Move, "2026/01/05", "2026/02/02",
                 db::DatasetState::Browse, nullptr},
        EditCase{"RefusedIntegerStaysPendingAndIsReported", "Size", false, "12x", Then::Enter, "100", "12x",
                 db::DatasetState::Edit, "'12x' is not a valid value for field 'Size'"},
        EditCase{"RefusedIntegerHoldsTheNavigator", "Size", false, "12x", Then::Move, "100", "12x",
                 db::DatasetState::Edit, "'12x' is not a valid value for field 'Size'"}),
    [](const ::testing::TestParamInfo<EditCase> &info) { return std::string(info.param.name); });

TEST_F(DataControlsTest, EditShowsAWriteOfAnotherCursorAfterOneTurn)
{
    dataui::DBEdit edit(*source, "Title");
    // A write through another cursor reaches the edit after one turn, without any move.
    writeStored(1, "Title", "z");
    turn();
    EXPECT_EQ(edit.text(), "z");
}

TEST_F(DataControlsTest, EditTellsOfEveryRecordItShows)
{
    dataui::DBEdit serial(*source, "No");
    QSignalSpy changes(&serial, &dataui::DBEdit::changed);
    // Clears the spy, runs a step, turns once and counts the changed signals, so each step must
    // give exactly one.
    const auto changesAfter = [&](auto &&step) {
        changes.clear();
        step();
        turn();
        return changes.count();
    };
    EXPECT_EQ(changesAfter([&] { table->Next(); }), 1);
    EXPECT_EQ(changesAfter([&] { table->Last(); }), 1);
    EXPECT_EQ(changesAfter([&] { source->Append(); }), 1);
    EXPECT_EQ(serial.text(), "");
    // Writing the field of the pending new row shows at once and signals once more.
    EXPECT_EQ(changesAfter([&] { table->FieldByName("No").setAsInteger(9); }), 1);
    EXPECT_EQ(serial.text(), "9");
    // A new record whose serial shows as the one before did: blank after blank.
    source->Cancel();
    // Emptying the table leaves no record, so the edit shows blank before the insert.
    table->EmptyTable();
    turn();
    EXPECT_EQ(serial.text(), "");
    EXPECT_EQ(changesAfter([&] { table->Insert(); }), 1);
}

TEST_F(DataControlsTest, MemoKeepsItsLines)
{
    writeStored(2, "Note", "stored\nin two lines");
    dataui::DBMemo memo(*source, "Note");
    // Typed into record 1's memo. Moving on posts it, and coming back shows the blank line kept
    // both on screen and in store.
    memo.insertPlainText("typed\n\nwith a blank line");
    table->Next();
    turn();
    EXPECT_EQ(memo.toPlainText(), "stored\nin two lines");
    table->Prior();
    turn();
    EXPECT_EQ(memo.toPlainText(), "typed\n\nwith a blank line");
    EXPECT_EQ(stored(1, "Note").AsString(), "typed\n\nwith a blank line");
}

TEST_F(DataControlsTest, RadioGroupShowsTheItemOfTheFieldsValue)
{
    dataui::DBRadioGroup group(*source, "画像の保管", {"取込方式", "索引方式"}, "Indexed");
    // Item 0 stands for "False" and item 1 for "True", so record 1 (false) shows 0, record 2
    // (true) shows 1, and record 3 (null) shows neither.
    group.setValues({"False", "True"});
    EXPECT_EQ(group.ItemIndex(), 0);
    table->Next();
    turn();
    EXPECT_EQ(group.ItemIndex(), 1);
    table->Next();
    turn();
    EXPECT_EQ(group.ItemIndex(), -1) << "a blank field matches no item";

    const QList<QRadioButton *> buttons = group.findChildren<QRadioButton *>();
    table->First();
    turn();
    // A read-only group ignores the click: the item stays 0 and the table does not leave Browse.
    group.setReadOnly(true);
    buttons[1]->click();
    EXPECT_EQ(group.ItemIndex(), 0);
    EXPECT_EQ(table->State(), db::DatasetState::Browse);
    group.setReadOnly(false);
    // Once writable, the click selects item 1 and puts true into Indexed of the pending row.
    buttons[1]->click();
    EXPECT_EQ(group.ItemIndex(), 1);
    EXPECT_TRUE(table->FieldByName("Indexed").AsBoolean());
}

TEST_F(DataControlsTest, ImageShowsTheBlobsPictureOrNothing)
{
    // Records 1 and 2 hold the same 16 by 8 picture, encoded as JPEG and as BMP; record 3 holds
    // bytes that decode as no picture.
    const QImage quadrants = picture_test::Quadrants({16, 8});
    writeStored(1, "Image", picture_test::Encode(quadrants, "JPG"));
    writeStored(2, "Image", picture_test::Encode(quadrants, "BMP"));
    writeStored(3, "Image", QByteArray("BM but no bitmap"));
    turn();
    dataui::DBImage image(*source, "Image");
    struct Case {
        const char *name;
        bool shown;
    } cases[] = {{"JPEG", true}, {"BMP", true}, {"undecodable", false}};
    // Walks the three records in order, moving on with Next after each check.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.shown) {
            EXPECT_EQ(image.Picture().size(), QSize(16, 8));
            // The top left quadrant is red, after a JPEG's rounding too.
            EXPECT_GT(qRed(image.Picture().pixel(2, 2)), 200);
            EXPECT_LT(qGreen(image.Picture().pixel(2, 2)), 60);
            EXPECT_FALSE(image.pixmap().isNull());
        } else {
            EXPECT_TRUE(image.Picture().isNull());
            EXPECT_TRUE(image.pixmap().isNull());
        }
        table->Next();
        turn();
    }
    // One report over the whole walk, in which only the undecodable blob shows nothing.
    EXPECT_EQ(reports.size(), 1) << reports.join('\n').toStdString();
    table->First();
    turn();
    // Back on record 1 the picture shows again, so the undecodable record left nothing behind.
    EXPECT_EQ(image.Picture().size(), QSize(16, 8));
}

} // namespace
