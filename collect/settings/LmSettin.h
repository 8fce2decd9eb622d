#pragma once
// collect/settings: the collection settings window and its pages. Uses core and platform only.
//
// The collection settings window: every option of picture collection. Its controls are the live
// settings: the crawler, the folder scan and the web view read them through CollectOptions when
// they need a value, so a change counts at once. Only the proxy of the HTTP controls waits for
// ApplyProxy.

#include "collect/settings/CollectOptions.h"
#include "collect/settings/HdSettingPage.h"
#include "collect/settings/NetworkSettingPage.h"
#include "collect/settings/PictureSettingPage.h"
#include "collect/settings/WwwSettingPage.h"
#include "platform/ui/Guard.h"

#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QLineEdit;
class QScrollBar;
class QTabWidget;

namespace core {
class Log;
}
namespace http {
class HttpControl;
}

namespace ui {
class MessageService;
class RadioGroup;
class StatusBar;
} // namespace ui

namespace collect {

struct StoredValue;

class TFormSetting final : public QWidget, public CollectOptions {
public:
    // HTTP0 (the single fetch) and HTTP1..HTTP6 (the crawler's channels), in that order.
    using HttpControls = std::array<http::HttpControl *, 7>;

    // Reads every value from the settings store, then InitSettingPages, so the stored proxy
    // reaches `httpControls` (which must outlive the window). A bad stored port is reported on
    // `messages`; the window is made all the same. A value that cannot be stored is reported
    // on `log`.
    TFormSetting(ui::MessageService &messages, core::Log &log, const HttpControls &httpControls,
                 QWidget *parent = nullptr);

    // Shows the folder chooser modally: the folder chosen on OK, nothing on Cancel. Unset, the
    // folder buttons do nothing.
    std::function<std::optional<QString>()> OnSelectFolder;
    // The main window's database choice; unset, "DB名称(&B)" does nothing.
    std::function<void()> OnChooseDatabase;

    // Shows or hides the groups that depend on check boxes, then ApplyProxy.
    void InitSettingPages();
    // UseProxy follows CheckProxy and the address controls show while it is on; the HTTP
    // controls' proxy is not touched.
    void ShowProxyControls();
    // UseProxy follows CheckProxy, and the seven HTTP controls get its proxy (or none). A port
    // that is no port, while the proxy is on, throws std::invalid_argument before any control
    // changes.
    void ApplyProxy();
    // Writes every stored value. Closing the window does it, and so does the end of the program.
    void WriteSettings();

    bool UseProxy() const override { return useProxy_; }
    QString HomeAddress() const override;

    NumberOption MaxURL() const override;
    NumberOption MaxImage() const override;
    NumberOption Uchikiri() const override;
    bool FollowExternal() const override;
    NumberOption LinkMax() const override;
    int Speed() const override;
    int KekkaWWW() const override;
    int Kekka() const override;
    bool SaveToFiles() const override;
    QString PictureFolder() const override;
    bool SaveToDatabase() const override;
    bool CollectJpeg() const override;
    bool CollectGif() const override;
    bool CollectBmp() const override;
    bool LimitSize() const override;
    NumberOption MinSize() const override;
    NumberOption MaxSize() const override;
    bool LimitRatio() const override;
    NumberOption Hiritsu() const override;
    // Shows the window on its picture page.
    void ShowPictureOptions() override;

    QTabWidget *PageControl1() const { return pageControl_; }
    QWidget *TabWWW() const { return www_.TabWWW; }
    QWidget *TabHD() const { return hd_.TabHD; }
    QWidget *TabGazou() const { return picture_.TabGazou; }
    QWidget *TabNetwork() const { return network_.TabNetwork; }

    QLineEdit *EditStartURL() const { return www_.EditStartURL; }
    ui::RadioGroup *RadioKekkaWWW() const { return www_.RadioKekkaWWW; }
    QLineEdit *EditMaxImage() const { return www_.EditMaxImage; }
    QLineEdit *EditMaxURL() const { return www_.EditMaxURL; }
    QLineEdit *EditUchikiri() const { return www_.EditUchikiri; }
    QCheckBox *CheckGaibu() const { return www_.CheckGaibu; }
    QLineEdit *EditLinkMax() const { return www_.EditLinkMax; }
    QScrollBar *ScrollSpeed() const { return www_.ScrollSpeed; }

    QLineEdit *EditStart() const { return hd_.EditStart; }
    ui::RadioGroup *RadioKekka() const { return hd_.RadioKekka; }

    QCheckBox *CheckFileSave() const { return picture_.CheckFileSave; }
    QLineEdit *EditDirectory() const { return picture_.EditDirectory; }
    QCheckBox *CheckDBSave() const { return picture_.CheckDBSave; }
    QLineEdit *DBEdit11() const { return picture_.DBEdit11; }
    QCheckBox *CheckJPEG() const { return picture_.CheckJPEG; }
    QCheckBox *CheckGIF() const { return picture_.CheckGIF; }
    QCheckBox *CheckBMP() const { return picture_.CheckBMP; }
    QCheckBox *CheckSize() const { return picture_.CheckSize; }
    QLineEdit *EditMinSize() const { return picture_.EditMinSize; }
    QLineEdit *EditMaxSize() const { return picture_.EditMaxSize; }
    QCheckBox *CheckHiritsu() const { return picture_.CheckHiritsu; }
    QLineEdit *EditHiritsu() const { return picture_.EditHiritsu; }

    QCheckBox *CheckProxy() const { return network_.CheckProxy; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildFrame();
    void connectHandlers();
    // The stored values of section Setting, each with its control.
    std::vector<StoredValue> storedValues() const;
    void ReadSettings();
    void chooseFolderInto(QLineEdit &edit);
    void Button6Click();
    void Button7Click();
    void showStatus(const QString &text);

    ui::MessageService &messages_;
    core::Log &log_;
    ui::ErrorReport report_;
    HttpControls httpControls_;
    bool useProxy_ = false;

    QTabWidget *pageControl_;
    WwwSettingPage www_;
    HdSettingPage hd_;
    PictureSettingPage picture_;
    NetworkSettingPage network_;
    ui::StatusBar *statusBar_;
};

} // namespace collect
