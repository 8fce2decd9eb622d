#pragma once
// The crawler on a fresh data file, a settings window of its own and a test frame, paced by a
// short tick so that a crawl of a tiny loopback site takes a moment.

#include "collect/lists/RunState.h"
#include "collect/register/PictureStore.h"
#include "collect/settings/LmSettin.h"
#include "collect/web/Crawler.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/CrawlTestFrame.h"
#include "tests/support/ListsFixture.h"
#include "tests/support/MessageAnswerer.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace collect::test {

// Keeps what the crawler hands over, as "file|address|host".
class RecordedPictures final : public PictureStore {
public:
    bool DatabaseChosen() const override { return chosen; }
    void StorePicture(const QString &file, QByteArrayView url, QByteArrayView host) override
    {
        stored << file + '|' + QString::fromLatin1(url) + '|' + QString::fromLatin1(host);
    }

    bool chosen = false;
    QStringList stored;
};

// The most body bytes `control` reported for its requests of addresses ending in `path`, as
// its events arrive.
class BodyWatch final {
public:
    BodyWatch(http::HttpControl &control, QByteArray path);

    // The body was cut once it passed `bound`, within a read or two of the network layer.
    bool cutJustPast(qint64 bound) const { return most > bound && most < bound + 2 * 1024 * 1024; }

    qint64 most = 0;
};

// A bound a picture body meets: the size check's upper bound when the check is on, else the
// largest picture a fetch takes in.
struct PictureBound {
    const char *name;
    bool sizeCheck;
    qint64 bytes;
};

// An 8 x 6 JPEG of one colour.
QByteArray jpegBytes(Qt::GlobalColor color);

class CrawlTest : public ListsTest {
protected:
    static constexpr int kTickMs = 20;
    // The largest picture a fetch takes in when no size check is on, small so that an endless
    // body reaches it at once.
    static constexpr qint64 kLargestPicture = 4 * 1024 * 1024;
    static constexpr PictureBound kPictureBounds[] = {
        {"past the size check's upper bound of 300 KB", true, 300'999},
        {"past the largest picture, without the size check", false, kLargestPicture},
    };

    void SetUp() override;
    void TearDown() override;

    Crawler &crawler() { return *crawler_; }
    TFormSetting &settings() { return *settings_; }
    CrawlChannel &channel(int n) { return crawler_->Channels().at(size_t(n)); }
    // The size check on or off as `bound` says, its range 0 to 300 KB.
    void useBound(const PictureBound &bound);

    // Starts a crawl of `url` with the exploration command and waits for the run to end.
    bool crawl(const QByteArray &url, int timeoutMs = 10000);
    bool waitForRunEnd(int timeoutMs = 10000);
    // A run ended on its own: idle stop button, panel 0 ("探索終了" unless given) and its elapsed
    // seconds.
    void expectRunEnded(const QString &panel0 = QStringLiteral("探索終了"));
    // The rows of _Link.db ("No|Link|URL|Host|Comment") and _LinkIMG.db ("No|URL|Host|Comment").
    QStringList linkRows() { return rows("_Link.db", {"No", "Link", "URL", "Host", "Comment"}); }
    QStringList pictureRows() { return rows("_LinkIMG.db", {"No", "URL", "Host", "Comment"}); }
    // Files in the picture folder, by name.
    QStringList pictureFiles() const;
    QByteArray fileBytes(const QString &name) const;

    CrawlTestFrame frame;
    ui::MessageService messages;
    support::MessageAnswerer answerer{messages};
    RunState run;
    support::ScratchDir pictureDir;
    RecordedPictures pictures;

private:
    std::unique_ptr<TFormSetting> settings_;
    std::unique_ptr<Crawler> crawler_;
};

} // namespace collect::test
