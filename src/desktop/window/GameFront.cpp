/*
 * Watches every event in the application, through a filter on qApp, to tell when ticks must wait
 * and when keys count. Popups are tracked from their Show to their Hide, the active state from
 * Qt's signal, and the modal stack through Qt's active modal widget. Whenever any of these may
 * have changed, it emits Changed, which the window and the attached input reader answer by asking
 * again. Window shows and hides are reported once the event loop has settled.
 */
#include "desktop/window/GameFront.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include "desktop/devices/HeldTicks.h"
#include "desktop/devices/InputReader.h"

namespace {

bool IsWindow(QObject* object) {
    return object->isWidgetType() && static_cast<QWidget*>(object)->isWindow();
}

bool IsPopup(QObject* object) {
    return object->isWidgetType() && static_cast<QWidget*>(object)->windowType() == Qt::Popup;
}

// Message boxes and file dialogs are the system's loops; the game's own
// modal dialogs are not, except those marked to hold the game (the
// high-score table's, over which the serpent cannot be steered).
bool IsForeignDialog(QObject* object) {
    return qobject_cast<QMessageBox*>(object) || qobject_cast<QFileDialog*>(object) ||
           (object && object->property(HoldsTicksProperty).toBool());
}

} // namespace

GameFront::GameFront(QWidget* window, QObject* parent) : QObject(parent), window_(window) {
    // Without an application object nothing is watched, and the application counts as active.
    if (!qApp) return;
    applicationActive_ = qApp->applicationState() == Qt::ApplicationActive;
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        applicationActive_ = state == Qt::ApplicationActive;
        emit Changed();
    });
    qApp->installEventFilter(this);
}

GameFront::~GameFront() = default;

void GameFront::Attach(InputReader& reader) {
    const QPointer<GameFront> front(this);
    reader.SetWindow(window_);
    // The reader keeps this check beyond this object's life; once the object is gone, the answer
    // is false.
    reader.SetKeysReadCheck([front] { return front && front->KeysRead(); });
    connect(this, &GameFront::Changed, &reader, &InputReader::ForgetKeysUnlessRead);
    connect(this, &GameFront::Changed, &reader, &InputReader::ReconsiderStartButton);
}

bool GameFront::PopupShown() const {
    for (const QPointer<QWidget>& popup : popups_)
        if (popup && popup->isVisible()) return true;
    // The own list covers a popup before Qt counts it as active.
    return QApplication::activePopupWidget() != nullptr;
}

bool GameFront::TicksHeld() const {
    return PopupShown() || IsForeignDialog(QApplication::activeModalWidget());
}

TickOrder GameFront::TicksFor(bool run, std::uint32_t interval) const {
    return {run, interval, TicksHeld(), !ApplicationActive()};
}

bool GameFront::KeysRead() const {
    return applicationActive_ && window_ && window_->isVisible() && window_->isActiveWindow() && !PopupShown();
}

bool GameFront::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Show:
        if (IsPopup(watched)) {
            popups_.append(static_cast<QWidget*>(watched));
            emit Changed();
        }
        // The modal stack is updated around the event; look again once it settles.
        if (IsWindow(watched)) ChangedLater();
        break;
    case QEvent::Hide:
        if (IsPopup(watched))
            popups_.removeIf([watched](const QPointer<QWidget>& popup) { return !popup || popup == watched; });
        if (IsWindow(watched)) ChangedLater();
        if (watched == window_) emit Changed();
        break;
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
        if (watched == window_) emit Changed();
        break;
    case QEvent::ApplicationDeactivate:
        emit Changed();
        break;
    default:
        break;
    }
    // Events are only watched, never consumed.
    return false;
}

void GameFront::ChangedLater() {
    // Several window shows or hides in one pass give a single Changed on the next turn of the
    // loop.
    if (changePending_) return;
    changePending_ = true;
    QTimer::singleShot(0, this, [this] {
        changePending_ = false;
        emit Changed();
    });
}
