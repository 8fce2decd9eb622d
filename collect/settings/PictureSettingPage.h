#pragma once
// The page "画像設定" of the settings window: which pictures count, where downloaded pictures
// go, and the size and ratio checks they must pass.

#include "platform/ui/Guard.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace collect {

class PictureSettingPage final {
public:
    // Adds the page to `pages`, which owns its widgets.
    PictureSettingPage(QTabWidget &pages, const ui::ErrorReport &report);
    PictureSettingPage(const PictureSettingPage &) = delete;
    PictureSettingPage &operator=(const PictureSettingPage &) = delete;

    // GroupDirectory is shown exactly while CheckFileSave is on.
    void ShowDirectoryGroup();
    // GroupDB is shown exactly while CheckDBSave is on.
    void ShowDatabaseGroup();
    // GroupSize is shown exactly while CheckSize is on, GroupHiritsu while CheckHiritsu is.
    void ShowCheckGroups();

    QWidget *TabGazou;
    QCheckBox *CheckFileSave;
    QGroupBox *GroupDirectory;
    QLineEdit *EditDirectory;
    QPushButton *Button4;
    QPushButton *Button7;
    QCheckBox *CheckDBSave;
    QGroupBox *GroupDB;
    QLineEdit *DBEdit11;
    QPushButton *Button5;
    QCheckBox *CheckJPEG;
    QCheckBox *CheckGIF;
    QCheckBox *CheckBMP;
    QCheckBox *CheckSize;
    QGroupBox *GroupSize;
    QLineEdit *EditMinSize;
    QLineEdit *EditMaxSize;
    QCheckBox *CheckHiritsu;
    QGroupBox *GroupHiritsu;
    QLineEdit *EditHiritsu;

private:
    QWidget *buildStorageGroup();
    QWidget *buildTypeGroup();
    QWidget *buildCheckGroup();
};

} // namespace collect
