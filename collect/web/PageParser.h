#pragma once
// Takes a fetched page apart: every tag's href becomes a page or picture link and every
// picture src a picture link, each made absolute and recorded once in its list, with the
// run's counts on the main status bar.

#include "collect/lists/ListWriters.h"
#include "collect/lists/RunState.h"
#include "collect/lists/UrlText.h"
#include "collect/web/CrawlChannel.h"

#include <QByteArrayView>

namespace collect {

class CollectOptions;
class CrawlFrame;

class PageParser final {
public:
    PageParser(CrawlFrame &frame, ListWriters &writers, RunState &run, const CollectOptions &options,
               CrawlChannels &channels);

    // Records the links of channel n's page text, which is consumed, in one transaction: an
    // error that ends the page keeps the links recorded before it.
    void ParsePage(int n);
    // A raw href value that is not a picture.
    void AddPageLink(int n, QByteArrayView link);
    // A raw href or src value that names a picture.
    void AddPictureLink(int n, QByteArrayView link);
    // The count that belongs to the visible list page, on status panel 2.
    void ShowCounts();

private:
    LinkOrigin originOf(const CrawlChannel &channel) const;

    void recordLinks(int n, QByteArrayView page);

    CrawlFrame &frame_;
    ListWriters &writers_;
    RunState &run_;
    const CollectOptions &options_;
    CrawlChannels &channels_;
};

} // namespace collect
