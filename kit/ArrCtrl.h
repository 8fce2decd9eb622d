#pragma once
// Control arrays: a non-visual component holding an ordered list of controls of one class whose
// events all reach one set of handlers, with the element and its position in the array.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <stdexcept>

class QDrag;
class QEvent;
class QMetaObject;
class QTimer;

namespace kit {

// An operation refused, such as an array offered a control of a class it cannot hold. what()
// is UTF-8.
class EInvalidOperation final : public std::runtime_error {
public:
    explicit EInvalidOperation(const QString &message);
};

// A component name that is not an identifier or that another component of the owner bears.
class EComponentError final : public std::runtime_error {
public:
    explicit EComponentError(const QString &message);
};

enum class TDragState { dsDragEnter, dsDragLeave, dsDragMove };

// Every event begins with the element that raised it and its position in the array (-1 when it
// is not found there). A reference parameter written by the handler is what the element goes
// on with.
using TAryNotifyEvent = std::function<void(QObject *Sender, int Index)>;
using TAryMouseEvent = std::function<void(QObject *Sender, int Index, Qt::MouseButton Button,
                                          Qt::KeyboardModifiers Shift, int X, int Y)>;
using TAryMouseMoveEvent =
    std::function<void(QObject *Sender, int Index, Qt::KeyboardModifiers Shift, int X, int Y)>;
// Key is the Qt key code; a handler that makes it 0 keeps the key from the element.
using TAryKeyEvent =
    std::function<void(QObject *Sender, int Index, int &Key, Qt::KeyboardModifiers Shift)>;
// Key is the typed character; a handler that makes it character 0 keeps it from the element.
using TAryKeyPressEvent = std::function<void(QObject *Sender, int Index, QChar &Key)>;
using TAryDragOverEvent = std::function<void(QObject *Sender, int Index, QObject *Source, int X,
                                             int Y, TDragState State, bool &Accept)>;
using TAryDragDropEvent =
    std::function<void(QObject *Sender, int Index, QObject *Source, int X, int Y)>;
using TAryEndDragEvent =
    std::function<void(QObject *Sender, int Index, QObject *Target, int X, int Y)>;
using TArStartDragEvent = std::function<void(QObject *Sender, int Index, QDrag *&DragObject)>;

// The array's owner is the widget it sits on; elements it creates get ArryParent as their parent
// and are named among the components of ArryParent's window. An element is referenced, never
// owned: one destroyed elsewhere leaves the array at once. The array starts no thread.
class TArCntrl : public QObject {
    Q_OBJECT

public:
    ~TArCntrl() override;

    QWidget *GetCntrl(int Index) const;
    int IndexOfCntrl(const QObject *Control) const;

    // Appends an existing control as the last element; its owner and parent stay. Throws
    // EInvalidOperation for a control of a class the array cannot hold; no control: -1.
    virtual int AddCntrl(QWidget *Control);
    virtual bool CanAccept(const QWidget *Control) const;
    // Takes the element out of the array; the control stays as it is.
    void DeleteCntrl(int Index);

    virtual bool SetEvents(QWidget *Control);
    virtual void ClearEvents(QWidget *Control);
    bool SetEventsAll();

    int NumOfArry() const;
    // Creates, names, places and hooks new elements, or frees the last ones. A freed element is
    // hidden and taken off its parent at once and deleted when control returns to the event
    // loop, so an element may free itself in its own event.
    void SetNumOfArry(int N);

    // Unset stands for the array's owner.
    QWidget *ArryParent() const { return arryParent_; }
    void SetArryParent(QWidget *P);

    // Where the array stands on its window while it is designed; the first element it creates
    // goes 30 to the right of it.
    quint16 designLeft() const { return designLeft_; }
    quint16 designTop() const { return designTop_; }
    void setDesignPosition(quint16 left, quint16 top);

    // Reading a stored array: between BeginLoading and Loaded, NumOfArry is stored as given and
    // elements come as references by name, resolved among the owner's components. An array
    // whose references do not all resolve at Loaded retries every 100 ms until they do.
    void BeginLoading();
    void SetNumOfArryLoading(int N);
    void AddCntrlReference(const QString &name);
    void Loaded();

    // The relays the elements' events reach. Qt widgets start no drag of their own, so code
    // that starts one from an element reports its start and end here.
    void EOnClick(QObject *Sender);
    void EOnDblClick(QObject *Sender);
    void EOnDragOver(QObject *Sender, QObject *Source, int X, int Y, TDragState State,
                     bool &Accept);
    void EOnDragDrop(QObject *Sender, QObject *Source, int X, int Y);
    void EOnEndDrag(QObject *Sender, QObject *Target, int X, int Y);
    void EOnMouseDown(QObject *Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X,
                      int Y);
    void EOnMouseMove(QObject *Sender, Qt::KeyboardModifiers Shift, int X, int Y);
    void EOnMouseUp(QObject *Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X,
                    int Y);
    void EOnStartDrag(QObject *Sender, QDrag *&DragObject);

    TAryNotifyEvent OnClick;
    TAryDragDropEvent OnDragDrop;
    TAryDragOverEvent OnDragOver;
    TAryEndDragEvent OnEndDrag;
    TAryMouseEvent OnMouseDown;
    TAryMouseMoveEvent OnMouseMove;
    TAryMouseEvent OnMouseUp;
    TArStartDragEvent OnStartDrag;

protected:
    using Factory = std::function<QWidget *(QWidget *parent)>;

    TArCntrl(QWidget *Owner, const QMetaObject &elementClass, Factory createElement);

    virtual QWidget *CreateCntrl(int Index, QWidget *Parent);
    // Relays an element's event; true when the event is spent.
    virtual bool relayEvent(QWidget *element, QEvent *event);
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Not every element class raises it: an array publishes it where its elements do.
    TAryNotifyEvent OnDblClick;

    template <typename Element>
    Element *elementAt(int Index) const
    {
        return qobject_cast<Element *>(GetCntrl(Index));
    }

private:
    struct Item {
        QPointer<QWidget> cntrl;
        const QObject *identity = nullptr; // compared only, never reached
        QString reference;                 // a stored name not yet resolved
        bool eventSeted = false;
    };

    QWidget *owner() const;
    QWidget *resolve(Item &item) const;
    void elementDestroyed(QObject *gone);
    void relayButtonClick();
    void grow(int from, int to);
    void shrink(int from, int to);
    void retryUntilComplete();

    const QMetaObject &elementClass_;
    Factory createElement_;
    QList<Item> items_;
    int numOfArry_ = 0;
    QPointer<QWidget> arryParent_;
    quint16 designLeft_ = 0;
    quint16 designTop_ = 0;
    bool loading_ = false;
    QTimer *retry_ = nullptr;
};

// An array of windowed controls: its elements also take the focus and the keyboard.
class TArWinCtrl : public TArCntrl {
    Q_OBJECT

public:
    bool SetEvents(QWidget *Control) override;
    void ClearEvents(QWidget *Control) override;

    void EOnKeyDown(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift);
    void EOnKeyPress(QObject *Sender, QChar &Key);
    void EOnKeyUp(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift);
    void EOnEnter(QObject *Sender);
    void EOnExit(QObject *Sender);

    TAryKeyEvent OnKeyDown;
    TAryKeyPressEvent OnKeyPress;
    TAryKeyEvent OnKeyUp;
    TAryNotifyEvent OnEnter;
    TAryNotifyEvent OnExit;

protected:
    using TArCntrl::TArCntrl;

    bool relayEvent(QWidget *element, QEvent *event) override;

private:
    using KeyRelay = void (TArWinCtrl::*)(QObject *, int &, Qt::KeyboardModifiers);

    bool relayKey(QWidget *element, QEvent *event, KeyRelay relayTo);
    bool relayTypedCharacter(QWidget *element, QEvent *event);
};

// An array of windowed controls whose text changes.
class TArSub1 : public TArWinCtrl {
    Q_OBJECT

public:
    bool SetEvents(QWidget *Control) override;
    void ClearEvents(QWidget *Control) override;

    void EOnChange(QObject *Sender);

    TAryNotifyEvent OnChange;

protected:
    using TArWinCtrl::TArWinCtrl;

private:
    void relayChange();
};

} // namespace kit
