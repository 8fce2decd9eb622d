// The crawler inside the program: the main window's commands reach it, and a crawl at the real
// pace fills the lists.

#include "tests/support/StartupFixture.h"

#include "app/ImageToolButton.h"
#include "app/LogPage.h"
#include "collect/folder/FilePreview.h"
#include "collect/folder/FolderFiles.h"
#include "collect/lists/DataMd3.h"
#include "collect/lists/ListText.h"
#include "collect/lists/PendingRow.h"
#include "collect/settings/LmSettin.h"
#include "collect/web/Crawler.h"
#include "core/LinkMode.h"
#include "database/model/DataMod.h"
#include "database/model/PhotoTables.h"
#include "database/pages/DatabasePages.h"
#include "database/pages/RecordPage.h"
#include "platform/http/DocOutput.h"
#include "platform/http/HttpControl.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/StatusBar.h"
#include "tests/support/EventWait.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/pictures/TestPictures.h"
#include "viewers/PictureControl.h"
#include "viewers/ViewWindows.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace {

using support::HttpResponse;
using support::HttpTestServer;

// Starts the whole program on its data and points saving at a scratch folder, with files saved,
// the database not used, JPEG enabled and WWW targeting on.
class CrawlProgramTest : public StartupFixture {
protected:
    void SetUp() override
    {
        program = start();
        collect::TFormSetting &settings = program->FormSetting();
        settings.CheckFileSave()->setChecked(true);
        settings.CheckDBSave()->setChecked(false);
        settings.EditDirectory()->setText(pictures.path());
        settings.CheckJPEG()->setChecked(true);
        settings.ScrollSpeed()->setValue(2);
        window().setTargetWWW(true);
        // The WWW target is set first and then applied, so the window takes on that mode before
        // any test presses a command.
        window().ApplyTargetMode();
    }

    TFormMain &window() { return program->FormMain(); }
    QString stb(int panel) { return window().STB().panel(panel).text(); }
    // The program counts as idle when the stop button shows its idle image.
    bool idle() { return window().Tools().BtStop->ImageIndex() == core::kStopIdle; }

    // Opens the table and walks it from First to Eof, collecting one field as text from each row.
    QStringList rows(db::Table &table, const QString &field)
    {
        QStringList values;
        table.Open();
        for (table.First(); !table.Eof(); table.Next())
            values << table.FieldByName(field).AsString();
        return values;
    }

    support::ScratchDir pictures;
    std::unique_ptr<LumadexMain> program;
};

TEST_F(CrawlProgramTest, TheExploreCommandsCrawlAtTheRealPaceAndTheListCommandsReachTheLists)
{
    HttpTestServer server;
    server.route("/index.html", HttpResponse::page("<a href=next.html><img src=p.jpg>"));
    server.route("/next.html", HttpResponse::page("<p>"));
    server.route("/p.jpg", HttpResponse::page("JPEG bytes", "image/jpeg"));
    // The start-up's run state: links are followed, nothing is counted yet.
    EXPECT_TRUE(program->RunState().FFollowLinks);
    EXPECT_FALSE(program->RunState().FCollectMode);

    window().ComboURL().setCurrentText(collect::AddressText(server.baseUrl() + "/index.html"));
    // G1 starts exploration of the address in the URL combo.
    window().Menus().G1->trigger();
    // The run has already started by the time trigger returns, so the stop button is no longer
    // idle.
    EXPECT_FALSE(idle());
    ASSERT_TRUE(support::waitFor([&] { return idle(); }, 15000));
    EXPECT_EQ(stb(0), "探索終了");
    // Both pages, index and next, end as "終了", and the one picture is listed and ended.
    EXPECT_EQ(rows(program->DM3().TaLink2, "Comment"), QStringList({"終了", "終了"}));
    EXPECT_EQ(rows(program->DM3().TaLinkImg2, "Comment"), QStringList({"終了"}));
    // The picture is saved under the No of its row, so the first one is 0001.jpg.
    EXPECT_TRUE(QFile::exists(pictures.file("0001.jpg")));
    EXPECT_TRUE(window().Pages().TabLog->MemoLog->toPlainText().contains("転送完了 (1)"));

    window().PageMain().setCurrentWidget(window().Pages().TabLinkImage);
    // With the picture tab showing, panel 2 gives the picture count.
    EXPECT_EQ(stb(2), "画像 : 1件");

    // MenuAllClear empties the link, picture and host tables and sets the picture link count back
    // to 0.
    window().Menus().MenuAllClear->trigger();
    EXPECT_TRUE(rows(program->DM3().TaLink2, "URL").isEmpty());
    EXPECT_TRUE(rows(program->DM3().TaLinkImg2, "URL").isEmpty());
    EXPECT_TRUE(rows(program->DM3().TaHost, "Host").isEmpty());
    EXPECT_EQ(program->RunState().FPictureLinkCount, 0);
}

TEST_F(CrawlProgramTest, AFetchedPictureIsListedAsAFileOrRegisteredInTheOpenDatabase)
{
    const QByteArray jpeg = picture_test::Encode(picture_test::Quadrants({40, 30}), "JPG");
    HttpTestServer server;
    server.route("/index.html", HttpResponse::page("<img src=a.jpg>"));
    server.route("/a.jpg", HttpResponse::page(jpeg, "image/jpeg"));
    const QString address = collect::AddressText(server.baseUrl() + "/a.jpg");
    collect::TFormSetting &settings = program->FormSetting();
    settings.CheckSize()->setChecked(false);
    const auto crawl = [&] {
        window().ComboURL().setCurrentText(collect::AddressText(server.baseUrl() + "/index.html"));
        window().Menus().G1->trigger();
        return support::waitFor([&] { return idle(); }, 15000);
    };

    ASSERT_TRUE(crawl());
    // With file saving on, the fetched picture's full path is listed in TaList2.
    EXPECT_EQ(rows(program->DM3().TaList2, "フルパス名"), QStringList{pictures.file("0001.jpg")});

    // The second run registers into the opened Sample database instead of saving a file; the lists
    // are cleared first so that the picture is fetched again as a new row.
    ASSERT_TRUE(window().PhotoPages().SwitchDatabase("Sample"));
    program->Photo().setDatabaseChosen(true);
    settings.CheckDBSave()->setChecked(true);
    settings.CheckFileSave()->setChecked(false);
    window().Pages().CheckSakujo->setChecked(false);
    window().Menus().MenuAllClear->trigger();
    ASSERT_TRUE(crawl());
    db::Table &records = program->DM().TaPhoto;
    records.Refresh();
    ASSERT_EQ(records.RecordCount(), 1);
    records.First();
    // The record keeps the web address as its file name, a title taken from within that address,
    // the type JPEG, and the served bytes unchanged in its blob.
    EXPECT_EQ(records.FieldByName("ファイル名").AsString(), address);
    EXPECT_TRUE(address.contains(records.FieldByName("タイトル").AsString()));
    EXPECT_EQ(records.FieldByName("画像種別").AsString(), "JPEG");
    ASSERT_TRUE(program->DM().TaGazou.FindKey({records.FieldByName("連番").AsInteger()}));
    EXPECT_EQ(program->DM().TaGazouBlobField().AsBytes(), jpeg);
    // The first run's file stays; the registered one was not kept.
    EXPECT_EQ(QDir(pictures.path()).entryList(QDir::Files), QStringList{"0001.jpg"});
}

TEST_F(CrawlProgramTest, EveryButtonAndMenuItemReachesItsCommand)
{
    HttpTestServer server;
    // The silent route never answers, so a request to it stays busy until a stop ends it.
    server.route("/silent.html", HttpResponse::silent());
    struct Case {
        const char *what;
        std::function<void()> press;
        QString message;
    } cases[] = {
        {"探索", [&] { window().Tools().BtTansaku->click(); }, "対象ＵＲＬを指定してください"},
        {"探索条件(&J)", [&] { window().Menus().J1->trigger(); }, "対象ＵＲＬを指定してください"},
        {"収集", [&] { window().Tools().BtSelect->click(); }, "ダウンロードしたい画像のＵＲＬに印をつけてください"},
        {"収集(&T)", [&] { window().Menus().T2->trigger(); }, "ダウンロードしたい画像のＵＲＬに印をつけてください"},
    };
    // With an empty URL combo, the explore commands ask for a target URL and the collect commands
    // ask for a marked picture, each as a single message.
    window().ComboURL().setCurrentText("");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        answerer.clear();
        c.press();
        EXPECT_EQ(answerer.texts(), QStringList({c.message}));
    }

    for (const bool menu : {false, true}) {
        SCOPED_TRACE(menu ? "中止(&S)" : "中止");
        window().ComboURL().setCurrentText(collect::AddressText(server.baseUrl() + "/silent.html"));
        window().Tools().BtTansaku->click();
        ASSERT_TRUE(support::waitFor([&] { return window().HTTP(1).RequestBusy(); }, 5000));
        if (menu)
            window().Menus().S1->trigger();
        else
            window().Tools().BtStop->click();
        // A stop takes effect at once: the button is idle and the pending request is gone before
        // the call returns.
        EXPECT_TRUE(idle());
        EXPECT_EQ(stb(0), "探索中止");
        EXPECT_FALSE(window().HTTP(1).RequestBusy());
        // On the second pass the same address leaves a single "----" row, so a stopped page is not
        // listed twice.
        EXPECT_EQ(rows(program->DM3().TaLink2, "Comment"), QStringList({"----"}));
    }
}

TEST_F(CrawlProgramTest, ClosingTheWindowDuringACrawlStopsItAndTheNextStartTakesItsRowsAgain)
{
    HttpTestServer server;
    server.route("/index.html", HttpResponse::page("<a href=next.html>"));
    server.route("/next.html", HttpResponse::silent());
    program->FormSetting().RadioKekkaWWW()->setItemIndex(0);
    window().ComboURL().setCurrentText(collect::AddressText(server.baseUrl() + "/index.html"));
    window().Tools().BtTansaku->click();
    // Two request lines mean index.html was answered and next.html is hanging on the silent route.
    ASSERT_TRUE(support::waitFor([&] { return server.requestLines().size() == 2; }, 5000));
    window().close();
    EXPECT_FALSE(window().HTTP(1).RequestBusy());
    // Closing the window stopped the crawl: index is ended and next keeps "----".
    EXPECT_EQ(rows(program->DM3().TaLink2, "Comment"), QStringList({"終了", "----"}));

    // A program killed during a run leaves its row started; the next run takes it all the same.
    {
        db::Table &links = program->DM3().TaLink2;
        // The KeyURL index lets the row be found by its address.
        links.setIndexName("KeyURL");
        ASSERT_TRUE(links.FindKey({collect::AddressText(server.baseUrl() + "/next.html")}));
        collect::PendingRow row(links, collect::PendingRow::Edit);
        // Writes next.html back as started, as a program killed mid-run would leave it.
        row["Mode"].setAsInteger(core::mdStarted);
        row["Comment"].setAsString("開始");
        row.Post();
    }
    program.reset();
    // Calls SetUp directly to start a new program on the same data and picture folder, then has
    // next.html answer.
    SetUp();
    program->FormSetting().RadioKekkaWWW()->setItemIndex(0);
    server.route("/next.html", HttpResponse::page("<p>"));
    window().ComboURL().setCurrentText(collect::AddressText(server.baseUrl() + "/index.html"));
    window().Tools().BtTansaku->click();
    ASSERT_TRUE(support::waitFor([&] { return idle(); }, 15000));
    // The new run takes the row left as started and ends both pages.
    EXPECT_EQ(rows(program->DM3().TaLink2, "Comment"), QStringList({"終了", "終了"}));
}

// A record of an index-mode database that keeps a web address: moving onto it fetches the picture
// on channel 0 into the picture folder and shows it in the file list's preview and a view window.
TEST_F(CrawlProgramTest, AnIndexModeRecordWithAWebAddressIsFetchedAndShown)
{
    const QByteArray jpeg = picture_test::Encode(picture_test::Quadrants({40, 30}), "JPG");
    HttpTestServer server;
    server.route("/record.jpg", HttpResponse::page(jpeg, "image/jpeg"));
    database::TDM &dm = program->DM();
    // Points the tables at Sample, marks it as opened and binds its user fields, so the record
    // page can read the inserted row.
    dm.RetargetTables(QStringLiteral("Sample"));
    dm.TaPhoto.Open();
    dm.TaGazou.Open();
    database::PhotoDatabase &photo = program->Photo();
    photo.setOpened(QStringLiteral("Sample"), true);
    photo.BindUserFields(dm.TaPhoto);
    program->RecordPage().BindUserFields();
    dm.TaPhoto.Insert();
    dm.TaPhoto.FieldByName(database::kSerialField).setAsInteger(1);
    dm.TaPhoto.FieldByName(database::kPictureTypeField).setAsString(QStringLiteral("JPEG"));
    // The file name holds the picture's web address.
    dm.TaPhoto.FieldByName(QStringLiteral("ファイル名")).setAsString(QString::fromLatin1(server.baseUrl() + "/record.jpg"));
    dm.TaPhoto.Post();
    dm.TaPhoto.First();
    program->ViewWindows().FSingleView = true;
    photo.setRecordPageReady(true);

    // Changing the serial field starts the fetch; the saved file is 0000.jpg, and both the preview
    // and the view window show 40 x 30.
    program->RecordPage().DBEditRenbanChange();
    ASSERT_TRUE(support::waitFor([this] { return idle(); }, 10000));
    QFile fetched(pictures.file("0000.jpg"));
    ASSERT_TRUE(fetched.open(QIODevice::ReadOnly));
    EXPECT_EQ(fetched.readAll(), jpeg);
    EXPECT_EQ(program->FolderFiles().Page().Preview->PictureSize(), QSize(40, 30));
    EXPECT_EQ(program->ViewWindows().FormView().Image1->picture().size(), QSize(40, 30));
    EXPECT_EQ(stb(0), "画像表示完了");
}

// Counts the paint passes a widget takes part in.
class PaintCount final : public QObject {
public:
    explicit PaintCount(QWidget &widget) { widget.installEventFilter(this); }
    int passes = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Adds 1 for each paint event, and returning false passes every event on unchanged.
        passes += event->type() == QEvent::Paint;
        return false;
    }
};

// A picture that streams in hundreds of pieces until the size check cuts it: the window is redrawn
// a few times, never once a piece, and the event loop keeps its timers on schedule all along.
TEST_F(CrawlProgramTest, TheWindowKeepsAnsweringWhileAPictureStreams)
{
    HttpTestServer server;
    server.route("/stream.jpg", HttpResponse::endless(300 * 1024, 2, 1024));
    collect::TFormSetting &settings = program->FormSetting();
    settings.CheckSize()->setChecked(true);
    settings.EditMinSize()->setText("0");
    // The size check with an upper bound of 200 is what cuts the endless body.
    settings.EditMaxSize()->setText("200");
    window().PageMain().setCurrentWidget(window().Pages().TabLinkImage);
    window().show();
    // Lets the window's first paints pass before the counter is installed, so they are not
    // counted.
    support::processEventsFor(100);
    PaintCount paints(window().PageMain());
    int pieces = 0;
    // Counts only Data outputs on channel 0, the channel that FetchPictureUrl uses here.
    QObject::connect(&window().HTTP(0), &http::HttpControl::OnDocOutput, &window(),
                     [&](const http::DocOutput &output) { pieces += output.OutputState() == http::DocOutput::Data; });
    QElapsedTimer sinceBeat;
    qint64 longestGap = 0;
    QTimer beat;
    QObject::connect(&beat, &QTimer::timeout, [&] {
        // longestGap keeps the longest wait between ticks of the 10 ms timer, which shows how long
        // the event loop was held up.
        longestGap = std::max(longestGap, sinceBeat.restart());
    });

    program->Crawler().Single().FetchPictureUrl(collect::AddressText(server.baseUrl() + "/stream.jpg"));
    sinceBeat.start();
    beat.start(10);
    ASSERT_TRUE(support::waitFor([&] { return idle(); }, 10000));
    beat.stop();

    // About 200 pieces were sent; a loaded machine reads several at once.
    EXPECT_GT(pieces, 40);
    // For 200 pieces the window may be painted fewer than 20 times.
    EXPECT_LT(paints.passes, pieces / 10) << pieces << " pieces";
    // Generous, so a loaded machine's scheduling is not taken for a window that stops answering.
    EXPECT_LT(longestGap, 1000);
}

} // namespace
