/*
 * Turns the page text a channel fetched into list rows. ParsePage takes the channel's source,
 * emptying it, and walks the page's tags inside one writer batch. An href becomes a picture row
 * when it has an enabled picture type and a page row otherwise; a src becomes a row only as a
 * picture. Links are made absolute against the channel's host, address and level and the run's
 * start host. Rows that are written raise the run's counters shown in the status panels.
 */
#include "collect/web/PageParser.h"

#include "collect/lists/ListText.h"
#include "collect/lists/UrlText.h"
#include "collect/settings/CollectOptions.h"
#include "collect/web/CrawlFrame.h"

#include <utility>

namespace collect {
namespace {

// The fold is ASCII only, so lowerEnding must be lowercase: "INDEX.HTM" ends with "htm".
bool endsWithFolded(QByteArrayView text, QByteArrayView lowerEnding)
{
    if (text.size() < lowerEnding.size())
        return false;
    const QByteArrayView tail = text.last(lowerEnding.size());
    for (qsizetype i = 0; i < tail.size(); ++i) {
        const char c = tail[i];
        if (((c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c) != lowerEnding[i])
            return false;
    }
    return true;
}

// Only links that look like pages are followed: a folder, or an ".htm"/".html" ending as
// written in the page (so "x.html#top" and "page.php" are not).
bool looksLikePage(QByteArrayView link)
{
    return link.endsWith('/') || endsWithFolded(link, "htm") || endsWithFolded(link, "html");
}

PictureTypes enabledPictureTypes(const CollectOptions &options)
{
    // The flags go in the order JPEG, GIF, BMP.
    return {options.CollectJpeg(), options.CollectGif(), options.CollectBmp()};
}

} // namespace

PageParser::PageParser(CrawlFrame &frame, ListWriters &writers, RunState &run, const CollectOptions &options,
                       CrawlChannels &channels)
    : frame_(frame), writers_(writers), run_(run), options_(options), channels_(channels)
{
}

LinkOrigin PageParser::originOf(const CrawlChannel &channel) const
{
    return {channel.grHost, channel.grURL, channel.grLevel, run_.FStartHost};
}

void PageParser::ParsePage(int n)
{
    CrawlChannel &channel = channels_.at(size_t(n));
    // An empty source is logged and records nothing.
    if (channel.grSource.isEmpty()) {
        frame_.LogNormal(QStringLiteral("HTML ソース無し ") + QString::number(n));
        frame_.STBPanels().setText(0, QStringLiteral("HTML ソース無し"));
        return;
    }
    if (channel.grHost.isEmpty() || channel.grURL.isEmpty()) {
        frame_.LogError(QStringLiteral("Error grHost or grURL"));
        return;
    }
    // Taking the text leaves grSource empty, so the same page is not parsed twice.
    const QByteArray page = std::exchange(channel.grSource, {});
    // A commit per link would cost a big page minutes.
    writers_.Batch([&] { recordLinks(n, page); });
}

void PageParser::recordLinks(int n, QByteArrayView page)
{
    const PictureTypes types = enabledPictureTypes(options_);
    TagCursor tags(page);
    while (const std::optional<QByteArrayView> tag = tags.Next()) {
        const TagLinks links = LinksOf(*tag);
        // An href becomes one row, picture or page, never both.
        if (links.href) {
            if (IsPictureUrl(*links.href, types))
                AddPictureLink(n, *links.href);
            else
                AddPageLink(n, *links.href);
        }
        if (links.src && IsPictureUrl(*links.src, types))
            AddPictureLink(n, *links.src);
    }
}

void PageParser::AddPageLink(int n, QByteArrayView link)
{
    // The address length is checked before and after the link is made absolute.
    if (!looksLikePage(link) || !writers_.FitsAddress(link))
        return;
    const CrawlChannel &channel = channels_.at(size_t(n));
    const QByteArray url = MakeAbsoluteUrl(originOf(channel), link);
    // Made absolute, a link may outgrow the lists; its host then counts nothing either.
    if (!writers_.FitsAddress(url))
        return;
    const QByteArray host = HostOf(url);
    // A link with no host is logged but still registered and written.
    if (host.isEmpty())
        frame_.LogError(QStringLiteral("Error newHost ") + AddressDisplay(link));
    // The host counts the link even when its address turns out to be listed already.
    int level = channel.grLevel;
    writers_.RegisterHost(host, level);
    // A row that is not written adds nothing to the found count.
    if (!writers_.WriteLinkRecord(host, url, opInsert, core::mdNotVisited, level))
        return;
    ++run_.FFoundCount;
    frame_.STBPanels().setText(1, QStringLiteral("リンク : %1件").arg(run_.FFoundCount));
}

void PageParser::AddPictureLink(int n, QByteArrayView link)
{
    // Pictures skip the page-ending test; their row is recorded under the channel's host.
    if (!writers_.FitsAddress(link))
        return;
    const CrawlChannel &channel = channels_.at(size_t(n));
    const QByteArray url = MakeAbsoluteUrl(originOf(channel), link);
    if (!writers_.WritePictureRecord(channel.grHost, url, opInsert, core::mdNotVisited))
        return;
    ++run_.FPictureLinkCount;
    ShowCounts();
}

void PageParser::ShowCounts()
{
    // Panel 2 shows the picture-link count on the LinkImage page and FListedCount on the List
    // page; on any other page it is left as it was.
    if (frame_.IsPageShown(core::MainPage::LinkImage))
        frame_.STBPanels().setText(2, QStringLiteral("画像 : %1件").arg(run_.FPictureLinkCount));
    else if (frame_.IsPageShown(core::MainPage::List))
        frame_.STBPanels().setText(2, QStringLiteral("イメージ : %1件").arg(run_.FListedCount));
}

} // namespace collect
