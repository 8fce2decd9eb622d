#pragma once
// The record page on the shipped sample database (its standard layout: 分類, タイトル,
// ファイル名, 説明), opened in import mode, with the status bar, log and view windows it works on.

#include "database/model/PhotoDatabase.h"
#include "database/pages/PhotoSources.h"
#include "database/pages/RecordPage.h"
#include "platform/ui/StatusBar.h"
#include "tests/database/model/PhotoFixture.h"
#include "tests/support/RecordingLog.h"
#include "viewers/ViewWindows.h"

#include <QLineEdit>
#include <QWidget>

class RecordPageFixture : public PhotoTest {
protected:
    inline static const QString kSample = QStringLiteral("Sample");

    RecordPageFixture()
    {
        attach(kSample);
        photo.setOpened(kSample, false);
        photo.BindUserFields(dm.TaPhoto);
        page.BindUserFields();
        page.setDatabaseName(kSample);
    }

    database::PhotoDatabase photo;
    database::PhotoSources sources{dm, session.database(database::kPhotoAlias)};
    ui::StatusBar STB{{200, 200}};
    support::RecordingLog log;
    viewers::ViewWindows viewWindows{log};
    QWidget TabGazou;
    database::RecordPage page{dm, sources, photo, messages, STB, log, viewWindows, TabGazou};
};
