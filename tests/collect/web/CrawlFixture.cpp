/*
 * Helpers for the crawl tests. BodyWatch listens to one HttpControl's document output and records
 * the largest byte count seen for a single address. CrawlTest::SetUp first removes the default
 * settings file, then fills a TFormSetting with fixed values, then builds the Crawler on those
 * settings, the test frame, pictureDir and the recorded picture store. crawl puts an address in
 * the URL combo and presses the exploration command, and waitForRunEnd polls until the stop button
 * shows idle. TearDown stops any run so that none carries over into the next test.
 */
#include "tests/collect/web/CrawlFixture.h"

#include "platform/http/DocOutput.h"
#include "platform/settings/IniFile.h"
#include "platform/ui/RadioGroup.h"
#include "tests/support/EventWait.h"
#include "tests/support/FrameHttpControls.h"

#include <QBuffer>
#include <QCheckBox>
#include <QImage>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollBar>

#include <algorithm>

namespace collect::test {

BodyWatch::BodyWatch(http::HttpControl &control, QByteArray path)
{
    // The connection lives as long as control and captures this, so the watch has to stay alive
    // for as long as control keeps emitting.
    QObject::connect(&control, &http::HttpControl::OnDocOutput, &control,
                     [this, &control, path = std::move(path)](const http::DocOutput &output) {
                         // Only output for requests whose URL ends in path counts, and most keeps
                         // the largest ByteCount over every such event.
                         if (control.URL().endsWith(path))
                             most = std::max(most, output.ByteCount());
                     });
}

QByteArray jpegBytes(Qt::GlobalColor color)
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

void CrawlTest::SetUp()
{
    ListsTest::SetUp();
    // Leaves nothing at the default settings path from an earlier test when the settings window is
    // built.
    QFile::remove(settings::IniFile::defaultPath());
    settings_ = std::make_unique<TFormSetting>(messages, frame, FrameHttpControls(frame));
    // Limits of 1000 are far above what a tiny loopback site reaches, so only the site's own size
    // ends a crawl.
    settings_->EditMaxURL()->setText("1000");
    settings_->EditMaxImage()->setText("1000");
    settings_->EditUchikiri()->setText("20");
    settings_->ScrollSpeed()->setValue(6);
    settings_->CheckGaibu()->setChecked(false);
    settings_->CheckFileSave()->setChecked(true);
    settings_->CheckDBSave()->setChecked(false);
    settings_->EditDirectory()->setText(pictureDir.path());
    settings_->CheckJPEG()->setChecked(true);
    settings_->CheckGIF()->setChecked(true);
    settings_->CheckBMP()->setChecked(false);
    settings_->RadioKekkaWWW()->setItemIndex(0);
    // The crawler is built after the settings because it is handed *settings_; it is paced by
    // kTickMs, and kLargestPicture caps what a fetch takes in.
    crawler_ = std::make_unique<Crawler>(frame, FrameHttpControls(frame), messages, dm3, writers, run, *settings_,
                                         dir.path(), CrawlPace{kTickMs}, &pictures,
                                         FetchBounds{kLargestPicture});
}

void CrawlTest::TearDown()
{
    // Nothing may be left running into the next test.
    crawler_->Run().BtStopClick();
    expectNoPendingRow();
}

void CrawlTest::useBound(const PictureBound &bound)
{
    // Only sizeCheck is read from the bound; the range is always 0 to 300.
    settings_->CheckSize()->setChecked(bound.sizeCheck);
    settings_->EditMinSize()->setText("0");
    settings_->EditMaxSize()->setText("300");
}

bool CrawlTest::crawl(const QByteArray &url, int timeoutMs)
{
    frame.ComboURL().setCurrentText(AddressText(url));
    crawler_->Run().BtTansakuClick();
    return waitForRunEnd(timeoutMs);
}

bool CrawlTest::waitForRunEnd(int timeoutMs)
{
    // Returns false if the stop button is still not idle when timeoutMs runs out.
    return support::waitFor([this] { return frame.StopImageIndex() == core::kStopIdle; }, timeoutMs);
}

void CrawlTest::expectRunEnded(const QString &panel0)
{
    EXPECT_EQ(frame.StopImageIndex(), core::kStopIdle);
    EXPECT_EQ(frame.stb(0), panel0);
    // Panel 5 must hold digits followed by " 秒", showing the elapsed time.
    EXPECT_TRUE(QRegularExpression("^\\d+ 秒$").match(frame.stb(5)).hasMatch()) << frame.stb(5).toStdString();
    EXPECT_FALSE(frame.animating);
    // Every crawl channel's request has to be finished once the run has ended.
    for (int n = kFirstCrawlChannel; n <= kLastCrawlChannel; ++n)
        EXPECT_FALSE(frame.HTTP(n).RequestBusy()) << n;
}

QStringList CrawlTest::pictureFiles() const
{
    return QDir(pictureDir.path()).entryList(QDir::Files, QDir::Name);
}

QByteArray CrawlTest::fileBytes(const QString &name) const
{
    QFile file(pictureDir.file(name));
    // A readable marker in place of empty bytes makes a missing file show up clearly in a failed
    // comparison.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace collect::test
