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

// An 8 x 6 JPEG of one colour.
QByteArray jpegBytes(Qt::GlobalColor color);

class CrawlTest : public ListsTest {
protected:
    static constexpr int kTickMs = 20;

    void SetUp() override;
    void TearDown() override;

    Crawler &crawler() { return *crawler_; }
    TFormSetting &settings() { return *settings_; }
    CrawlChannel &channel(int n) { return crawler_->Channels().at(size_t(n)); }

    // Starts a crawl of `url` with the exploration command and waits for the run to end.
    bool crawl(const QByteArray &url, int timeoutMs = 10000);
    bool waitForRunEnd(int timeoutMs = 10000);
    // A run ended on its own: idle stop button, "探索終了" and its elapsed seconds.
    void expectRunEnded();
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
