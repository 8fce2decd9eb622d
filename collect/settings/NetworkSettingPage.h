#pragma once
// The page "ネットワーク" of the settings window: the proxy server, and the stored size limits
// that the page keeps but never shows.

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace collect {

class NetworkSettingPage final {
public:
    // Adds the page to `pages`, which owns its widgets.
    explicit NetworkSettingPage(QTabWidget &pages);
    NetworkSettingPage(const NetworkSettingPage &) = delete;
    NetworkSettingPage &operator=(const NetworkSettingPage &) = delete;

    // The address and port, with their labels, are shown exactly while CheckProxy is on.
    void ShowAddressControls();

    QWidget *TabNetwork;
    QCheckBox *CheckProxy;
    QLabel *LabelIP;
    QLineEdit *EditIPAddress;
    QLabel *LabelPort;
    QLineEdit *EditPort;
    QPushButton *Button6;
    QGroupBox *GroupHr;
    QLineEdit *EditHeight;
    QLineEdit *EditWidth;

private:
    QWidget *buildProxyGroup();
    QWidget *buildLimitGroup();
};

} // namespace collect
