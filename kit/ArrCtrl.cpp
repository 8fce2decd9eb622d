/*
 * Keeps an indexed array of element widgets and relays their mouse, click and drag events to
 * handlers that get the element's index. TArWinCtrl adds keys, focus and TRetEdit's own key press,
 * and TArSub1 adds line-edit text changes. Elements are added directly, or while loading as names
 * that Loaded resolves under the owner, retrying every kRetryMs until all are found. SetNumOfArry
 * creates elements through the factory, staggered, or frees the last ones. numOfArry_ counts the
 * elements, except while loading, when it is set outright.
 */
#include "kit/ArrCtrl.h"

#include "kit/ComponentNames.h"
#include "kit/RetEdit.h"

#include <QAbstractButton>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>
#include <memory>
#include <utility>

namespace kit {
namespace {

// The kind a control is known by to the user: the nearest class of its line that has one.
QString controlKindName(const QMetaObject &controlClass)
{
    static const QLatin1String kitPrefix("kit::");
    static const std::pair<const char *, const char *> widgetKinds[] = {
        {"QPushButton", "TButton"}, {"QCheckBox", "TCheckBox"}, {"QRadioButton", "TRadioButton"},
        {"QLineEdit", "TEdit"},     {"QLabel", "TLabel"},       {"QWidget", "TWinControl"},
    };
    // Walks from the control's class up through its superclasses, so the most derived match wins.
    // A QComboBox is unlisted, reaches QWidget and yields TWinControl, while a class named
    // kit::TArEdit yields TArEdit.
    for (const QMetaObject *line = &controlClass; line; line = line->superClass()) {
        const QLatin1String name(line->className());
        if (name.startsWith(kitPrefix))
            return QString(name.mid(kitPrefix.size()));
        for (const auto &[widget, kind] : widgetKinds) {
            if (name == QLatin1String(widget))
                return QString::fromLatin1(kind);
        }
    }
    // Reached only when no class in the line is a kit class or a listed one.
    return QString::fromLatin1(controlClass.className());
}

// Offsets between the elements that grow creates one after another.
constexpr int kStepX = 15;
constexpr int kStepY = 30;
constexpr int kRetryMs = 100;

// Frees an element that may be inside its own event: out of sight and off its window now,
// deleted once control is back in the event loop.
void freeElement(QWidget *element)
{
    element->hide();
    element->setParent(nullptr);
    element->deleteLater();
}

template <typename Handler, typename... Args>
void relay(const TArCntrl &array, const Handler &handler, QObject *Sender, Args &&...args)
{
    if (handler)
        handler(Sender, array.IndexOfCntrl(Sender), std::forward<Args>(args)...);
}

} // namespace

EInvalidOperation::EInvalidOperation(const QString &message)
    : std::runtime_error(message.toStdString())
{
}

EComponentError::EComponentError(const QString &message)
    : std::runtime_error(message.toStdString())
{
}

TArCntrl::TArCntrl(QWidget *Owner, const QMetaObject &elementClass, Factory createElement)
    : QObject(Owner), elementClass_(elementClass), createElement_(std::move(createElement))
{
}

TArCntrl::~TArCntrl()
{
    // In a destructor, ClearEvents resolves to this class's version, so the extra hooks of
    // subclasses are not undone here.
    for (const Item &item : std::as_const(items_))
        if (item.cntrl)
            ClearEvents(item.cntrl);
}

QWidget *TArCntrl::owner() const
{
    return static_cast<QWidget *>(parent());
}

QWidget *TArCntrl::GetCntrl(int Index) const
{
    // Checks both the count and the list, since loading may set the count ahead of the items. An
    // unresolved reference gives nullptr.
    if (Index < 0 || Index >= numOfArry_ || Index >= items_.size())
        return nullptr;
    return items_[Index].cntrl;
}

int TArCntrl::IndexOfCntrl(const QObject *Control) const
{
    if (!Control)
        return -1;
    // Compares against cntrl, so a reference that is not yet resolved never matches.
    for (int i = 0; i < items_.size(); ++i)
        if (items_[i].cntrl == Control)
            return i;
    return -1;
}

int TArCntrl::NumOfArry() const
{
    return numOfArry_;
}

QWidget *TArCntrl::CreateCntrl(int, QWidget *Parent)
{
    return createElement_(Parent);
}

bool TArCntrl::CanAccept(const QWidget *Control) const
{
    const QMetaObject *controlClass = Control->metaObject();
    // Accepts a class on the element class's line in either direction. With QAbstractButton as the
    // element class, a QPushButton and a plain QWidget pass, while a QLabel makes AddCntrl throw.
    return controlClass->inherits(&elementClass_) || elementClass_.inherits(controlClass);
}

int TArCntrl::AddCntrl(QWidget *Control)
{
    if (!Control)
        return -1;
    if (!CanAccept(Control))
        throw EInvalidOperation(controlKindName(*Control->metaObject())
                                + QStringLiteral(" オブジェクトは受け入れられません"));
    SetEvents(Control);
    // eventSeted stays false, so a later SetEventsAll wires the element again; the unique
    // connections keep that from doubling the signals.
    items_.append(Item{Control, Control, {}, false});
    // While loading, SetNumOfArryLoading sets the count instead.
    if (!loading_)
        ++numOfArry_;
    return int(items_.size()) - 1;
}

void TArCntrl::DeleteCntrl(int Index)
{
    if (Index < 0 || Index >= numOfArry_ || Index >= items_.size())
        return;
    if (QWidget *element = items_[Index].cntrl)
        ClearEvents(element);
    // Only the item goes and the widget stays alive. If the widget is destroyed later,
    // elementDestroyed finds no item, so the count is not lowered twice.
    items_.removeAt(Index);
    --numOfArry_;
}

void TArCntrl::elementDestroyed(QObject *gone)
{
    // Later items move down one index. With three elements, destroying index 1 makes the former
    // index 2 index 1 and leaves a count of 2.
    const qsizetype removed =
        items_.removeIf([gone](const Item &item) { return item.identity == gone; });
    if (!loading_)
        numOfArry_ -= int(removed);
}

bool TArCntrl::SetEvents(QWidget *Control)
{
    if (!Control)
        return false;
    connect(Control, &QObject::destroyed, this, &TArCntrl::elementDestroyed,
            Qt::UniqueConnection);
    Control->installEventFilter(this);
    // Mouse tracking lets MouseMove arrive with no button held, and accepting drops lets drag
    // events reach the filter.
    Control->setMouseTracking(true);
    Control->setAcceptDrops(true);
    // Buttons report clicks through clicked, which also covers keyboard clicks. relayEvent
    // therefore raises no OnClick for their mouse releases.
    if (auto *button = qobject_cast<QAbstractButton *>(Control))
        connect(button, &QAbstractButton::clicked, this, &TArCntrl::relayButtonClick,
                Qt::UniqueConnection);
    return true;
}

void TArCntrl::ClearEvents(QWidget *Control)
{
    if (!Control)
        return;
    // The destroyed connection stays, so a cleared element that is destroyed is still dropped from
    // the list.
    Control->removeEventFilter(this);
    if (auto *button = qobject_cast<QAbstractButton *>(Control))
        disconnect(button, &QAbstractButton::clicked, this, &TArCntrl::relayButtonClick);
}

bool TArCntrl::SetEventsAll()
{
    bool complete = true;
    for (Item &item : items_) {
        // Items wired once are skipped, so a retry only looks up the names still missing.
        // SetEvents fails on the nullptr of an unresolved name.
        if (item.eventSeted)
            continue;
        if (QWidget *element = resolve(item); SetEvents(element))
            item.eventSeted = true;
        else
            complete = false;
    }
    return complete;
}

QWidget *TArCntrl::resolve(Item &item) const
{
    // Looked up only for an item that holds nothing but a name. Once the name is found it is
    // cleared, so it is never looked up again.
    if (!item.cntrl && !item.identity && !item.reference.isEmpty()) {
        if (QWidget *found = ComponentNames::find<QWidget>(*owner(), item.reference)) {
            item.cntrl = found;
            item.identity = found;
            item.reference.clear();
        }
    }
    return item.cntrl;
}

void TArCntrl::BeginLoading()
{
    // The loading order is BeginLoading, SetNumOfArryLoading, AddCntrlReference for each name,
    // then Loaded. Until Loaded, SetNumOfArry only records the count and SetArryParent moves no
    // element.
    loading_ = true;
}

void TArCntrl::SetNumOfArryLoading(int N)
{
    numOfArry_ = N;
}

void TArCntrl::AddCntrlReference(const QString &name)
{
    items_.append(Item{nullptr, nullptr, name, false});
}

void TArCntrl::Loaded()
{
    loading_ = false;
    // Names whose controls do not exist yet are retried for as long as any stays unresolved.
    if (!SetEventsAll())
        retryUntilComplete();
}

void TArCntrl::retryUntilComplete()
{
    // The timer is a child of the array and is made on first need; start restarts it if it is
    // already running.
    if (!retry_) {
        retry_ = new QTimer(this);
        retry_->setInterval(kRetryMs);
        connect(retry_, &QTimer::timeout, this, [this] {
            if (SetEventsAll())
                retry_->stop();
        });
    }
    retry_->start();
}

void TArCntrl::setDesignPosition(quint16 left, quint16 top)
{
    designLeft_ = left;
    designTop_ = top;
}

void TArCntrl::SetNumOfArry(int N)
{
    if (loading_) {
        numOfArry_ = N;
        return;
    }
    if (N == numOfArry_)
        return;
    if (!arryParent_)
        arryParent_ = owner();
    // A negative N frees every element.
    if (N > numOfArry_)
        grow(numOfArry_, N);
    else
        shrink(numOfArry_, std::max(N, 0));
}

void TArCntrl::grow(int from, int to)
{
    QWidget &parent = *arryParent_;
    ComponentNames names(*parent.window());
    const QString prefix = objectName() + u'_';
    // For example, with designLeft_ 100, designTop_ 50 and no elements, x starts at 115 and y at
    // 20. Element 1 then lands at (130, 50) and element 2 at (145, 80). With elements present, the
    // next one sits 15 right and 30 below the last.
    int x = designLeft_ + kStepX;
    int y = designTop_ - kStepY;
    if (const QWidget *last = GetCntrl(from - 1)) {
        x = last->x();
        y = last->y();
    }
    // n counts from 1, so the element at index from gets the suffix from + 1.
    for (int n = from + 1; n <= to; ++n) {
        std::unique_ptr<QWidget> element(CreateCntrl(n, &parent));
        names.nameWithFreeSuffix(*element, prefix, n);
        // The size it will show with: a child that nobody sized takes its size hint when shown.
        if (!element->testAttribute(Qt::WA_Resized))
            element->adjustSize();
        // An element that would pass the parent's bottom or right edge starts again 30 from the
        // top or 15 from the left.
        if (parent.height() < y + kStepY + element->height())
            y = 0;
        if (parent.width() < x + kStepX + element->width())
            x = 0;
        element->move(x + kStepX, y + kStepY);
        element->show();
        AddCntrl(element.release());
        x += kStepX;
        y += kStepY;
    }
}

void TArCntrl::shrink(int from, int to)
{
    // Frees from the end so the positions still to free do not shift. The item is removed first,
    // so its events are cleared while the element still lives.
    for (int position = from - 1; position >= to; --position) {
        QWidget *element = GetCntrl(position);
        DeleteCntrl(position);
        if (element)
            freeElement(element);
    }
}

void TArCntrl::SetArryParent(QWidget *P)
{
    if (!P)
        P = owner();
    if (P == arryParent_)
        return;
    // Only elements in P's own window move, and they keep their coordinates; show is needed
    // because setParent hides a widget.
    if (!loading_) {
        for (int i = 0; i < numOfArry_; ++i) {
            QWidget *element = GetCntrl(i);
            if (element && element->window() == P->window()) {
                const QPoint at = element->pos();
                element->setParent(P);
                element->move(at);
                element->show();
            }
        }
    }
    if (arryParent_)
        arryParent_->update();
    arryParent_ = P;
    P->update();
}

bool TArCntrl::eventFilter(QObject *watched, QEvent *event)
{
    // The element handles the event itself unless relayEvent returns true.
    if (auto *element = qobject_cast<QWidget *>(watched))
        return relayEvent(element, event);
    return false;
}

bool TArCntrl::relayEvent(QWidget *element, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: {
        const auto &mouse = static_cast<const QMouseEvent &>(*event);
        const QPoint at = mouse.position().toPoint();
        // A double click relays OnDblClick and then, since it is not a release, OnMouseDown as
        // well.
        if (event->type() == QEvent::MouseButtonDblClick)
            EOnDblClick(element);
        if (event->type() == QEvent::MouseButtonRelease) {
            // A button says it was clicked itself, also from the keyboard.
            if (mouse.button() == Qt::LeftButton && !qobject_cast<QAbstractButton *>(element)
                && element->rect().contains(at))
                EOnClick(element);
            EOnMouseUp(element, mouse.button(), mouse.modifiers(), at.x(), at.y());
        } else {
            EOnMouseDown(element, mouse.button(), mouse.modifiers(), at.x(), at.y());
        }
        return false;
    }
    case QEvent::MouseMove: {
        const auto &mouse = static_cast<const QMouseEvent &>(*event);
        const QPoint at = mouse.position().toPoint();
        EOnMouseMove(element, mouse.modifiers(), at.x(), at.y());
        return false;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // Without a handler, drag events pass to the element untouched. With one, the handler's
        // Accept decides and the event is consumed either way.
        if (!OnDragOver)
            return false;
        auto &drag = static_cast<QDragMoveEvent &>(*event);
        const QPoint at = drag.position().toPoint();
        bool accept = false;
        EOnDragOver(element, drag.source(), at.x(), at.y(),
                    event->type() == QEvent::DragEnter ? TDragState::dsDragEnter
                                                       : TDragState::dsDragMove,
                    accept);
        if (accept)
            drag.acceptProposedAction();
        else
            drag.ignore();
        return true;
    }
    case QEvent::DragLeave: {
        bool accept = false;
        // Leave is relayed with no source and zero coordinates, and the handler's answer is
        // ignored.
        EOnDragOver(element, nullptr, 0, 0, TDragState::dsDragLeave, accept);
        return false;
    }
    case QEvent::Drop: {
        if (!OnDragDrop)
            return false;
        auto &drop = static_cast<QDropEvent &>(*event);
        const QPoint at = drop.position().toPoint();
        EOnDragDrop(element, drop.source(), at.x(), at.y());
        drop.acceptProposedAction();
        return true;
    }
    default:
        return false;
    }
}

void TArCntrl::relayButtonClick()
{
    EOnClick(sender());
}

void TArCntrl::EOnClick(QObject *Sender) { relay(*this, OnClick, Sender); }
void TArCntrl::EOnDblClick(QObject *Sender) { relay(*this, OnDblClick, Sender); }

void TArCntrl::EOnDragOver(QObject *Sender, QObject *Source, int X, int Y, TDragState State,
                           bool &Accept)
{
    relay(*this, OnDragOver, Sender, Source, X, Y, State, Accept);
}

void TArCntrl::EOnDragDrop(QObject *Sender, QObject *Source, int X, int Y)
{
    relay(*this, OnDragDrop, Sender, Source, X, Y);
}

void TArCntrl::EOnEndDrag(QObject *Sender, QObject *Target, int X, int Y)
{
    relay(*this, OnEndDrag, Sender, Target, X, Y);
}

void TArCntrl::EOnMouseDown(QObject *Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                            int X, int Y)
{
    relay(*this, OnMouseDown, Sender, Button, Shift, X, Y);
}

void TArCntrl::EOnMouseMove(QObject *Sender, Qt::KeyboardModifiers Shift, int X, int Y)
{
    relay(*this, OnMouseMove, Sender, Shift, X, Y);
}

void TArCntrl::EOnMouseUp(QObject *Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                          int X, int Y)
{
    relay(*this, OnMouseUp, Sender, Button, Shift, X, Y);
}

void TArCntrl::EOnStartDrag(QObject *Sender, QDrag *&DragObject)
{
    relay(*this, OnStartDrag, Sender, DragObject);
}

// A TRetEdit raises its typed characters through its own event, after which it moves on at Enter.
bool TArWinCtrl::SetEvents(QWidget *Control)
{
    if (!TArCntrl::SetEvents(Control))
        return false;
    // Guarded: the array's destructor no longer reaches this class's ClearEvents.
    if (auto *edit = qobject_cast<TRetEdit *>(Control))
        edit->OnKeyPress = [array = QPointer(this)](QObject *Sender, QChar &Key) {
            if (array)
                array->EOnKeyPress(Sender, Key);
        };
    return true;
}

void TArWinCtrl::ClearEvents(QWidget *Control)
{
    TArCntrl::ClearEvents(Control);
    if (auto *edit = qobject_cast<TRetEdit *>(Control))
        edit->OnKeyPress = nullptr;
}

bool TArWinCtrl::relayEvent(QWidget *element, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        // KeyDown goes first, and the typed character is relayed only if the handler left the key
        // in place.
        return relayKey(element, event, &TArWinCtrl::EOnKeyDown)
               || relayTypedCharacter(element, event);
    case QEvent::KeyRelease:
        return relayKey(element, event, &TArWinCtrl::EOnKeyUp);
    case QEvent::FocusIn:
        EOnEnter(element);
        return false;
    case QEvent::FocusOut:
        EOnExit(element);
        return false;
    default:
        return TArCntrl::relayEvent(element, event);
    }
}

bool TArWinCtrl::relayKey(QWidget *element, QEvent *event, KeyRelay relayTo)
{
    const auto &keyEvent = static_cast<const QKeyEvent &>(*event);
    // Copied so the handler can change it. Setting it to 0 consumes the event: an OnKeyDown that
    // zeroes Escape keeps Escape from the element, while changing it to another key alters
    // nothing.
    int key = keyEvent.key();
    (this->*relayTo)(element, key, keyEvent.modifiers());
    return key == 0 && keyEvent.key() != 0;
}

bool TArWinCtrl::relayTypedCharacter(QWidget *element, QEvent *event)
{
    const QString text = static_cast<const QKeyEvent &>(*event).text();
    // TRetEdit raises its own key press. Text that is not one character, such as an arrow key's
    // empty text or a surrogate pair, is not relayed.
    if (!OnKeyPress || qobject_cast<TRetEdit *>(element) || text.size() != 1)
        return false;
    QChar key = text.front();
    EOnKeyPress(element, key);
    // A handler that sets the key to null consumes the event; changing it to another character
    // does not alter what is typed.
    return key.isNull();
}

void TArWinCtrl::EOnKeyDown(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift)
{
    relay(*this, OnKeyDown, Sender, Key, Shift);
}

void TArWinCtrl::EOnKeyPress(QObject *Sender, QChar &Key) { relay(*this, OnKeyPress, Sender, Key); }

void TArWinCtrl::EOnKeyUp(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift)
{
    relay(*this, OnKeyUp, Sender, Key, Shift);
}

void TArWinCtrl::EOnEnter(QObject *Sender) { relay(*this, OnEnter, Sender); }
void TArWinCtrl::EOnExit(QObject *Sender) { relay(*this, OnExit, Sender); }

bool TArSub1::SetEvents(QWidget *Control)
{
    if (!TArWinCtrl::SetEvents(Control))
        return false;
    // textChanged fires both for typing and for text set by code.
    if (auto *edit = qobject_cast<QLineEdit *>(Control))
        connect(edit, &QLineEdit::textChanged, this, &TArSub1::relayChange, Qt::UniqueConnection);
    return true;
}

void TArSub1::ClearEvents(QWidget *Control)
{
    TArWinCtrl::ClearEvents(Control);
    if (auto *edit = qobject_cast<QLineEdit *>(Control))
        disconnect(edit, &QLineEdit::textChanged, this, &TArSub1::relayChange);
}

void TArSub1::relayChange() { EOnChange(sender()); }
void TArSub1::EOnChange(QObject *Sender) { relay(*this, OnChange, Sender); }

} // namespace kit
