/*
 * Drives game ticks with a single-shot precise QTimer, while a TickSchedule decides when each tick
 * is due from a millisecond clock. Every setter passes its value to the schedule and then calls
 * Update. Update tells the schedule whether a menu or system dialog is open and what the screen's
 * refresh rate is, then arms the timer for the time left or stops it. Fire begins a tick, runs the
 * handler, then ends the tick and re-arms. The application-state signal and an application-wide
 * event filter trigger the same Update.
 */
#include "media/DXTimer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileDialog>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <cmath>

#include "game/TickSchedule.h"

namespace {

// Menus and the system's dialogs run loops of their own in the original;
// the game's own modal dialogs (the About box) do not stop the ticks.
bool ForeignLoopOpen() {
    // Any open popup counts, whichever window owns it.
    if (QApplication::activePopupWidget()) return true;
    QWidget* modal = QApplication::activeModalWidget();
    return qobject_cast<QMessageBox*>(modal) || qobject_cast<QFileDialog*>(modal);
}

// Checks the widget being shown or hidden itself; objects that are not widgets never count.
bool OpensForeignLoop(QObject* object) {
    if (!object->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(object);
    return widget->windowType() == Qt::Popup || qobject_cast<QMessageBox*>(widget) ||
           qobject_cast<QFileDialog*>(widget);
}

} // namespace

TDXTimer::TDXTimer(QObject* parent)
    : QObject(parent),
      clock_(std::make_unique<QElapsedTimer>()),
      timer_(new QTimer(this)) {
    clock_->start();
    schedule_ = std::make_unique<veltrix::TickSchedule>(
        [clock = clock_.get()] { return clock->nsecsElapsed() / 1e6; });
    // Single-shot, because every firing is followed by an Update that arms it with a fresh delay.
    timer_->setSingleShot(true);
    timer_->setTimerType(Qt::PreciseTimer);
    connect(timer_, &QTimer::timeout, this, &TDXTimer::Fire);
    // Without a QApplication, no state signal or event filter is hooked up, and only the setters
    // reach Update.
    if (qApp) {
        schedule_->SetApplicationActive(qApp->applicationState() == Qt::ApplicationActive);
        connect(qApp, &QGuiApplication::applicationStateChanged, this,
                &TDXTimer::ApplicationStateChanged);
        // The filter sees the events of every object in the application, not only this timer's.
        qApp->installEventFilter(this);
    }
}

TDXTimer::~TDXTimer() = default;

std::uint32_t TDXTimer::Interval() const {
    return schedule_->Interval();
}

void TDXTimer::SetInterval(std::uint32_t value) {
    schedule_->SetInterval(value);
    Update();
}

bool TDXTimer::Enabled() const {
    return schedule_->Enabled();
}

void TDXTimer::SetEnabled(bool value) {
    // Setting the same value again neither changes the schedule nor re-arms the timer.
    if (value == schedule_->Enabled()) return;
    schedule_->SetEnabled(value);
    Update();
}

void TDXTimer::SetActiveOnly(bool value) {
    schedule_->SetActiveOnly(value);
    Update();
}

void TDXTimer::SetOnTimer(TimerEvent handler) {
    onTimer_ = std::move(handler);
}

void TDXTimer::SetWindow(QWidget* window) {
    window_ = window;
    Update();
}

void TDXTimer::Suspend() {
    schedule_->Suspend();
    Update();
}

void TDXTimer::Resume() {
    schedule_->Resume();
    Update();
}

bool TDXTimer::Running() const {
    return schedule_->Running();
}

bool TDXTimer::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
        // The popup list is updated around these events; look once things settle.
        if (OpensForeignLoop(watched)) UpdateLater();
        break;
    default:
        break;
    }
    // Returning false lets every event through unchanged.
    return false;
}

void TDXTimer::ApplicationStateChanged(Qt::ApplicationState state) {
    schedule_->SetApplicationActive(state == Qt::ApplicationActive);
    Update();
}

void TDXTimer::UpdateLater() {
    // Several Show and Hide events in one pass of the event loop lead to a single deferred Update.
    if (updatePending_) return;
    updatePending_ = true;
    QTimer::singleShot(0, this, [this] {
        updatePending_ = false;
        Update();
    });
}

void TDXTimer::Update() {
    schedule_->SetMenuOpen(ForeignLoopOpen());
    // Falls back to the primary screen when no window is set, and to a rate of 0.0 when there is
    // no screen at all.
    QScreen* screen = window_ ? window_->screen() : QGuiApplication::primaryScreen();
    schedule_->SetRefreshRate(screen ? screen->refreshRate() : 0.0);
    const std::optional<double> left = schedule_->TimeUntilDue();
    // No value means no tick is due, so the timer is stopped until the next Update.
    if (!left) {
        timer_->stop();
        return;
    }
    // Rounded up: a timer that fires before the tick is due only costs a wake-up.
    timer_->start(static_cast<int>(std::ceil(*left)));
}

void TDXTimer::Fire() {
    // A popup may have opened since the timer was armed, so the menu state is read again before
    // the tick begins.
    schedule_->SetMenuOpen(ForeignLoopOpen());
    const std::optional<std::uint32_t> lag = schedule_->BeginTick();
    // No lag means the schedule refused the tick, and Update arms for the next due time instead.
    if (!lag) {
        Update();
        return;
    }
    // Even if the handler throws, the next tick must be scheduled.
    struct AfterTick {
        // The destructor runs whether Fire returns normally or unwinds, so EndTick always pairs
        // with a successful BeginTick.
        TDXTimer* timer;
        ~AfterTick() {
            timer->schedule_->EndTick();
            timer->Update();
        }
    } after{this};
    if (onTimer_) onTimer_(*lag);
}
