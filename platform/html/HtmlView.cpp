/*
 * Wraps a QWebEngineView, whose page is a RequestPage under a profile the control owns, and turns
 * the page's events into the control's signals. OpenURL checks the address before loading it.
 * Every navigation then passes through RequestPage, whose documentRequested and documentRefused
 * come out as OnDoRequestDoc and OnRefusedRequest with the address fully encoded, and
 * loadingChanged becomes OnBeginRetrieval or OnEndRetrieval.
 */
#include "platform/html/HtmlView.h"

#include "platform/html/RequestPage.h"

#include <QMenu>
#include <QVBoxLayout>
#include <QWebEngineDownloadRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace html {
namespace {

// What a page may make the engine fetch besides its own content.
void switchOffBackgroundRequests(QWebEngineSettings &settings)
{
    settings.setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    settings.setAttribute(QWebEngineSettings::TouchIconsEnabled, false);
    settings.setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
    settings.setAttribute(QWebEngineSettings::HyperlinkAuditingEnabled, false);
    // Every address of another scheme reaches the page's own refusal, which logs it.
    settings.setUnknownUrlSchemePolicy(QWebEngineSettings::AllowAllUnknownUrlSchemes);
}

// Only answers in the HTTP status domain count here, so a page that loaded with status 404 is a
// failure; errors in any other domain are left to the load status.
bool isHttpErrorStatus(const QWebEngineLoadingInfo &info)
{
    return info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain && info.errorCode() >= 400;
}

} // namespace

HtmlView::HtmlView(QWidget *parent)
    : QWidget(parent),
      // A profile without a storage name is off the record: nothing reaches the disk.
      profile_(std::make_unique<QWebEngineProfile>()),
      page_(std::make_unique<RequestPage>(profile_.get())),
      view_(std::make_unique<QWebEngineView>())
{
    profile_->setSpellCheckEnabled(false);
    switchOffBackgroundRequests(*profile_->settings());
    view_->setPage(page_.get());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_.get());
    setFocusProxy(view_.get());
    // With a custom menu policy the engine's own menu never appears, and without popup_ a right
    // click shows nothing.
    view_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view_.get(), &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        if (popup_)
            popup_->popup(view_->mapToGlobal(at));
    });
    // Every download is cancelled as soon as it is asked for, so no file reaches the disk.
    connect(profile_.get(), &QWebEngineProfile::downloadRequested, this,
            [](QWebEngineDownloadRequest *download) { download->cancel(); });

    connect(page_.get(), &RequestPage::documentRequested, this,
            [this](const QUrl &url, bool &enableDefault) {
                // The flag is passed on by reference, so a handler that clears it refuses the
                // document only while the connection calls that handler directly, in this thread.
                emit OnDoRequestDoc(url.toString(QUrl::FullyEncoded), enableDefault);
            });
    connect(page_.get(), &RequestPage::documentRefused, this,
            [this](const QUrl &url) { emit OnRefusedRequest(url.toString(QUrl::FullyEncoded)); });
    connect(page_.get(), &QWebEnginePage::loadingChanged, this, &HtmlView::onLoadingChanged);
}

HtmlView::~HtmlView() = default;

void HtmlView::OpenURL(const QString &url)
{
    if (url.trimmed().isEmpty())
        return;
    const QUrl address = QUrl::fromUserInput(url);
    if (!address.isValid() || !RequestPage::isViewable(address)) {
        // An invalid address has no encoded form, so the text is reported as it was given.
        emit OnRefusedRequest(address.isValid() ? address.toString(QUrl::FullyEncoded) : url);
        return;
    }
    page_->load(address);
}

QString HtmlView::URL() const { return page_->url().toString(QUrl::FullyEncoded); }

QWebEnginePage *HtmlView::page() const { return page_.get(); }

void HtmlView::onLoadingChanged(const QWebEngineLoadingInfo &info)
{
    // Every status other than started ends the load, including stopped and failed loads.
    if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
        emit OnBeginRetrieval();
        return;
    }
    emit OnEndRetrieval(info.status() == QWebEngineLoadingInfo::LoadSucceededStatus
                        && !info.isErrorPage() && !isHttpErrorStatus(info));
}

} // namespace html
