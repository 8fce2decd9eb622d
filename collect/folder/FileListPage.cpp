/*
 * Builds the file-list page: the grid on DtList with its navigator and delete commands on the
 * left, and a scrolling preview column with display options and order choices on the right. A grid
 * click either toggles the mark of the current row or shows that row's file, whose path goes to
 * the status bar and whose picture goes to the FilePreview. Deletions run through MarkedFiles on
 * TDM3. Every change to TaList is followed by a refresh or sync of DtList so the grid catches up.
 * The handlers are connected through report_, so their errors appear in the error box.
 */
#include "collect/folder/FileListPage.h"

#include "collect/folder/FilePreview.h"
#include "collect/lists/DataMd3.h"
#include "collect/lists/FileListTable.h"
#include "core/LinkMode.h"
#include "core/MainFrame.h"
#include "kit/MsgBtn.h"
#include "platform/dataui/DataSource.h"
#include "platform/dataui/DBGrid.h"
#include "platform/dataui/NavigatorBar.h"
#include "platform/picture/PictureError.h"
#include "platform/ui/GuardedConnector.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/StatusBar.h"
#include "viewers/ViewWindows.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace collect {
namespace {

// These are the status-bar panels for the deletion result and for the current entry's path.
constexpr int kResultPanel = 0;
constexpr int kPathPanel = 4;

// Every option box starts checked, so the first FitPreview in the constructor both stretches the
// picture and keeps its ratio.
QCheckBox *designCheck(const QString &name, const QString &caption, QWidget *parent)
{
    auto *check = new QCheckBox(caption, parent);
    check->setObjectName(name);
    check->setChecked(true);
    return check;
}

// The failure part appears only when some deletions failed. For example, 3 removed and 1 failed
// shows both counts, while 3 removed and 0 failed shows only the first.
QString deletionStatus(const DeletionCount &count)
{
    QString status = QStringLiteral("削除完了 : %1 件").arg(count.removed);
    if (count.failed > 0)
        status += QStringLiteral("  削除失敗 : %1 件").arg(count.failed);
    return status;
}

} // namespace

FileListPage::FileListPage(core::MainFrame &frame, TDM3 &dm3, dataui::DataSource &DtList,
                           ui::MessageService &messages, viewers::ViewWindows &viewWindows,
                           QWidget &page)
    : QWidget(&page)
    , frame_(frame)
    , dm3_(dm3)
    , DtList_(DtList)
    , messages_(messages)
    , report_(ui::errorBox(messages))
    , viewWindows_(viewWindows)
    , marked_(dm3)
{
    setObjectName(QStringLiteral("FileListPage"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    // Stretch factor 1 gives the grid column all the spare width, and the preview column keeps its
    // minimum.
    layout->addWidget(buildGridPanel(), 1);
    // The preview column scrolls rather than hold the window at its own height.
    auto *previewColumn = new QScrollArea(this);
    previewColumn->setFrameShape(QFrame::NoFrame);
    previewColumn->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    previewColumn->setWidgetResizable(true);
    previewColumn->setWidget(buildPreviewPanel());
    // Horizontal scrolling is off, so the minimum width adds room for the vertical bar. Without
    // it, the bar would cover the right edge of the preview.
    previewColumn->setMinimumWidth(previewColumn->widget()->sizeHint().width()
                                   + previewColumn->verticalScrollBar()->sizeHint().width());
    layout->addWidget(previewColumn);
    // The page gets a margin-free layout holding only this widget, so the whole frame page is
    // filled.
    auto *pageLayout = new QVBoxLayout(&page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addWidget(this);
    // This must follow both build steps, because it connects the widgets they create.
    connectHandlers();
    // The grid opens in the order the choices show.
    ui::guard(report_, [this] { RadioHyoujiClick(); });
    FitPreview(CheckStretch->isChecked(), CheckHiritsu->isChecked());
}

QWidget *FileListPage::buildGridPanel()
{
    auto *panel = PanelDB2 = new QWidget(this);
    panel->setObjectName(QStringLiteral("PanelDB2"));
    DBGridList = new dataui::DBGrid(DtList_, panel);
    DBGridList->setObjectName(QStringLiteral("DBGridList"));
    // The columns are created, size, full path and the mark field; the widths are in pixels.
    DBGridList->setColumns({{kCreatedField, {}, 56},
                            {kSizeField, {}, 42},
                            {kFullPathField, {}, 214},
                            {core::kMarkField, {}, 22}});
    DBGridList->setReadOnly(true);
    DBGridList->setMultiSelect(true);
    PopupDelete = new QMenu(DBGridList);
    PopupDelete->setObjectName(QStringLiteral("PopupDelete"));
    Delete1 = PopupDelete->addAction(QStringLiteral("削除"));
    Delete1->setObjectName(QStringLiteral("Delete1"));
    DBGridList->setPopupMenu(PopupDelete);
    DBGridList->setRightClickClicks(true);

    auto *commands = new QWidget(panel);
    commands->setObjectName(QStringLiteral("PanelDB3"));
    DBNavigator1 = new dataui::NavigatorBar(DtList_, report_, commands);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    Button2 = new QPushButton(QStringLiteral("全選択(&Z)"), commands);
    Button2->setObjectName(QStringLiteral("Button2"));
    MsgBitBtn2 = new kit::TMsgBitBtn(messages_, commands);
    MsgBitBtn2->setObjectName(QStringLiteral("MsgBitBtn2"));
    MsgBitBtn2->setText(QStringLiteral("削除(&D)"));
    // The button shows this question first and calls OnOkClick only when it is confirmed.
    MsgBitBtn2->setDisplayMsg(QStringLiteral("ファイル削除ＯＫ？"));
    auto *commandLayout = new QHBoxLayout(commands);
    commandLayout->setContentsMargins(0, 0, 0, 0);
    commandLayout->addWidget(DBNavigator1);
    commandLayout->addWidget(Button2);
    commandLayout->addWidget(MsgBitBtn2);
    commandLayout->addStretch(1);

    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(DBGridList, 1);
    layout->addWidget(commands);
    return panel;
}

QWidget *FileListPage::buildPreviewPanel()
{
    auto *panel = new QWidget;
    Preview = new FilePreview(panel);
    CheckStretch = designCheck(QStringLiteral("CheckStretch"), QStringLiteral("伸縮"), panel);
    CheckHiritsu = designCheck(QStringLiteral("CheckHiritsu"), QStringLiteral("比率調整"), panel);
    CheckAutoDisp = designCheck(QStringLiteral("CheckAutoDisp"), QStringLiteral("自動表示"), panel);
    RadioHyouji = new ui::RadioGroup(QStringLiteral("表示順"),
                                     {QStringLiteral("作成日"), QStringLiteral("サイズ"),
                                      QStringLiteral("フルパス名"), QStringLiteral("ファイル名")},
                                     panel);
    RadioHyouji->setObjectName(QStringLiteral("RadioHyouji"));
    RadioHyouji->setItemIndex(0);
    RadioHyouji->layout()->setSpacing(0);
    RadioHyouji->layout()->setContentsMargins(6, 0, 6, 2);
    ButtonDBListDelete = new QPushButton(QStringLiteral("リスト消去"), panel);
    ButtonDBListDelete->setObjectName(QStringLiteral("ButtonDBListDelete"));

    auto *options = new QVBoxLayout;
    options->addWidget(CheckStretch);
    options->addWidget(CheckHiritsu);
    options->addWidget(CheckAutoDisp);
    options->addStretch(1);
    options->addWidget(ButtonDBListDelete);
    auto *controls = new QHBoxLayout;
    controls->addWidget(RadioHyouji);
    controls->addLayout(options);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(Preview);
    layout->addLayout(controls);
    layout->addStretch(1);
    return panel;
}

void FileListPage::connectHandlers()
{
    const ui::GuardedConnector on(this, report_);
    on(DBGridList, &QAbstractItemView::clicked, [this](const QModelIndex &index) {
        // The clicked column is turned into its field name, so the handler does not depend on
        // column positions.
        DBGridListCellClick(DBGridList->gridModel().fieldName(index.column()));
    });
    on(CheckStretch, &QCheckBox::clicked, &FileListPage::CheckStretchClick);
    on(CheckHiritsu, &QCheckBox::clicked, &FileListPage::CheckHiritsuClick);
    on(Button2, &QPushButton::clicked, &FileListPage::Button2Click);
    // OnOkClick is a callback member rather than a signal, so it is wrapped with ui::guarded and
    // report_ by hand.
    MsgBitBtn2->OnOkClick = ui::guarded(report_, [this](QObject *) { MsgBitBtn1OkClick(); });
    on(Delete1, &QAction::triggered, &FileListPage::Delete1Click);
    // Each button of the group triggers the same reordering, whichever choice was clicked.
    for (QRadioButton *item : RadioHyouji->findChildren<QRadioButton *>())
        on(item, &QRadioButton::clicked, &FileListPage::RadioHyoujiClick);
}

// A click in the mark column, matched without regard to case, toggles the mark of TaList's current
// row and syncs the grid. A click in any other column shows that row's file instead.
void FileListPage::DBGridListCellClick(const QString &field)
{
    if (field.compare(core::kMarkField, Qt::CaseInsensitive) != 0) {
        ShowListFile();
        return;
    }
    dm3_.ToggleMark(dm3_.TaList);
    DtList_.Sync();
}

// This returns an empty string while TaList is not active, so ShowListFile then clears the preview
// instead of reading a closed table.
QString FileListPage::currentField(const QString &field)
{
    db::Table &table = dm3_.TaList;
    return table.Active() ? table.FieldByName(field).AsString() : QString();
}

void FileListPage::ShowListFile()
{
    const QString path = currentField(kFullPathField);
    frame_.STB().panel(kPathPanel).setText(path);
    LoadPreview(path);
}

// An empty path clears the preview. A PictureError also clears it and writes a log line with the
// path and the reason. Both outcomes end in a refit, so the frame and size labels match what is
// shown.
void FileListPage::LoadPreview(const QString &path)
{
    try {
        if (path.isEmpty())
            Preview->Clear();
        else
            Preview->Load(path);
    } catch (const picture::PictureError &error) {
        Preview->Clear();
        frame_.LogError(QStringLiteral("Picture Error : %1 (%2)").arg(path, error.reason()));
    }
    FitPreview(CheckStretch->isChecked(), CheckHiritsu->isChecked());
}

void FileListPage::FitPreview(bool stretch, bool keepRatio) { Preview->Fit(stretch, keepRatio); }

void FileListPage::CheckStretchClick() { FitPreview(CheckStretch->isChecked(), CheckHiritsu->isChecked()); }

// The ratio option reloads the current entry's file, whereas the stretch option only refits the
// picture already loaded.
void FileListPage::CheckHiritsuClick() { ShowListFile(); }

void FileListPage::Button2Click()
{
    // TaList is refreshed after marking every entry, so the grid shows the new marks.
    marked_.MarkAll();
    dm3_.TaList.Refresh();
    DtList_.Sync();
}

// A result of zero removed plus zero failed means nothing was marked. In that case the user is
// asked to select entries and nothing is refreshed.
bool FileListPage::DeleteMarkedFiles()
{
    const DeletionCount count = marked_.DeleteMarked();
    if (count.removed + count.failed < 1) {
        messages_.show(QStringLiteral("リストを選択してください"), {}, ui::Buttons::Ok,
                       ui::Icon::None, window());
        return false;
    }
    dm3_.TaList.Refresh();
    DtList_.Sync();
    // The empty handler drops any error from reshowing the current entry, so the status text below
    // is still written.
    ui::guard([](const QString &) {}, [this] { ShowListFile(); });
    frame_.STB().panel(kResultPanel).setText(deletionStatus(count));
    // This is true only when a file was removed. For example, 0 removed and 2 failed still shows
    // the status but returns false.
    return count.removed > 0;
}

void FileListPage::MsgBitBtn1OkClick() { DeleteMarkedFiles(); }

void FileListPage::Delete1Click() { DeleteMarkedFiles(); }

// The preview's picture control goes to the view window under the current row's file-name field.
void FileListPage::ShowListPicture()
{
    viewWindows_.ViewPanelPicture(*Preview->Image, currentField(kFileNameField));
}

// Load may already throw. A file that loads but yields an empty size is refused here, before
// anything is fitted or opened.
void FileListPage::ShowPictureFile(const QString &path)
{
    Preview->Load(path);
    if (Preview->PictureSize().isEmpty())
        throw picture::PictureError(QStringLiteral("No picture"), path);
    FitPreview(CheckStretch->isChecked(), CheckHiritsu->isChecked());
    // The view window gets the whole decoded picture, not the preview's scaled display, titled
    // with the file name without its folder.
    viewWindows_.OpenViewWindow(Preview->FullPicture(), QFileInfo(path).fileName());
}

void FileListPage::RadioHyoujiClick()
{
    // The index name chosen by the order buttons becomes TaList's order, and the sync redraws the
    // grid in that order.
    dm3_.TaList.setIndexName(ApplyFileListOrder());
    DtList_.Sync();
}

// The scan reads the order through this same method, so the grid and the scan follow one choice.
QString FileListPage::ApplyFileListOrder() const { return FileListIndexName(RadioHyouji->ItemIndex()); }

} // namespace collect
