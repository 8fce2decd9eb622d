#include "collect/web/WebView.h"

#include "collect/lists/UrlText.h"
#include "collect/settings/CollectOptions.h"
#include "collect/web/CrawlFrame.h"
#include "collect/web/Crawler.h"
#include "core/CheckSetting.h"
#include "platform/html/HtmlView.h"
#include "platform/settings/IniFile.h"
#include "platform/ui/ComboHistory.h"
#include "platform/ui/GuardedConnector.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QUrl>

namespace collect {
namespace {

// The engine names a page percent-encoded. The box, panel 4 and the history show it as the
// address grids do: UTF-8 decoded where it is valid, while an encoded delimiter, "%" or what
// is no UTF-8 stays encoded, so the text opens the same page again.
QString shownAddress(const QByteArray &encoded)
{
    const QUrl url = QUrl::fromEncoded(encoded);
    return url.isValid() ? url.toString(QUrl::PrettyDecoded) : QString::fromLatin1(encoded);
}

} // namespace

WebView::WebView(CrawlFrame &frame, const WebControls &controls, Crawler &crawler, const CollectOptions &options,
                 ui::ErrorReport report)
    : frame_(frame), controls_(controls), crawler_(crawler), options_(options)
{
    html::HtmlView &view = controls_.HTML1;
    const ui::GuardedConnector on(this, std::move(report));
    connections_ << on(&view, &html::HtmlView::OnDoRequestDoc, &WebView::HTML1DoRequestDoc)
                 << on(&view, &html::HtmlView::OnBeginRetrieval, &WebView::HTML1BeginRetrieval)
                 << on(&view, &html::HtmlView::OnEndRetrieval, &WebView::HTML1EndRetrieval)
                 << on(&view, &html::HtmlView::OnRefusedRequest,
                       [this](const QString &URL) { frame_.LogError(QStringLiteral("Refused : ") + URL); });
    // Return and the keypad's Enter both end the line.
    if (QLineEdit *edit = controls_.ComboURL.lineEdit())
        connections_ << on(edit, &QLineEdit::returnPressed, &WebView::ComboURLKeyDown);
}

WebView::~WebView()
{
    for (const QMetaObject::Connection &connection : connections_)
        QObject::disconnect(connection);
}

void WebView::BtWebClick()
{
    FRememberEntry = true;
    NavigateTo();
}

void WebView::ComboURLKeyDown()
{
    FRememberEntry = true;
    NavigateTo();
}

void WebView::BtBackClick() { showEntry(history_.Previous()); }

void WebView::BtForwardClick() { showEntry(history_.Next()); }

// The history moves when the viewer requests the entry, as for any listed address.
void WebView::showEntry(const std::optional<QString> &entry)
{
    if (!entry)
        return;
    controls_.ComboURL.setCurrentText(*entry);
    NavigateTo();
}

void WebView::H1Click() { controls_.ComboURL.setCurrentText(options_.HomeAddress()); }

void WebView::S2Click()
{
    const settings::IniFile ini;
    const QString address = ini.ReadString(core::kSettingSection, kSupportUrlSetting, {});
    if (address.isEmpty())
        return;
    controls_.ComboURL.setCurrentText(address);
    BtWebClick();
}

void WebView::ShowLocalPage(const QString &address)
{
    controls_.ComboURL.setCurrentText(address);
    BrowseTo();
}

void WebView::NavigateTo()
{
    if (options_.UseProxy())
        crawler_.Single().FetchPageSource(controls_.ComboURL.currentText());
    else
        BrowseTo();
}

void WebView::BrowseTo()
{
    const QString address = controls_.ComboURL.currentText();
    frame_.LogNormal(QStringLiteral("FindAddress : ") + address);
    controls_.HTML1.OpenURL(address);
    frame_.ShowPage(core::MainPage::Web);
}

void WebView::HTML1DoRequestDoc(const QString &URL, bool &EnableDefault)
{
    // Through the proxy only channel 0 fetches: the viewer follows nothing by itself.
    if (options_.UseProxy()) {
        EnableDefault = false;
        return;
    }
    const QString address = shownAddress(NormalizeUrl(URL.toLatin1()));
    history_.Visit(address);
    showHistoryButtons();
    if (FRememberEntry)
        ui::PutOnTop(controls_.ComboURL, address);
    controls_.ComboURL.setCurrentText(address);
    frame_.STBPanels().setText(4, address);
}

void WebView::showHistoryButtons()
{
    controls_.BtBack.setEnabled(history_.CanGoBack());
    controls_.BtForward.setEnabled(history_.CanGoForward());
}

void WebView::HTML1BeginRetrieval()
{
    frame_.setStopImageIndex(core::kStopRunning);
    frame_.StartAnimation();
}

void WebView::HTML1EndRetrieval()
{
    if (crawler_.RunActive())
        return;
    frame_.setStopImageIndex(core::kStopIdle);
    frame_.StopAnimation();
}

} // namespace collect
