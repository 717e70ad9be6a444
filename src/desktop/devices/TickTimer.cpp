/*
 * Paces the game's ticks with a single-shot precise QTimer. Follow hands each TickOrder field to a
 * TickSchedule that reads milliseconds from its own monotonic clock, and Arm sets the timer for
 * however long the schedule says remains. Fire begins a tick, runs the handler, then ends the tick
 * and arms again.
 */
#include "desktop/devices/TickTimer.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <cmath>

#include "core/game/TickSchedule.h"

TickTimer::TickTimer(Handler onTick, QWidget* window)
    : QObject(window),
      clock_(std::make_unique<QElapsedTimer>()),
      timer_(new QTimer(this)),
      window_(window),
      onTick_(std::move(onTick)) {
    clock_->start();
    // The schedule's clock turns nanoseconds into fractional milliseconds: 2,500,000 ns reads as
    // 2.5.
    schedule_ = std::make_unique<veltrix::TickSchedule>(
        [clock = clock_.get()] { return clock->nsecsElapsed() / 1e6; });
    timer_->setSingleShot(true);
    timer_->setTimerType(Qt::PreciseTimer);
    connect(timer_, &QTimer::timeout, this, &TickTimer::Fire);
}

TickTimer::~TickTimer() = default;

void TickTimer::Follow(const TickOrder& order) {
    order_ = order;
    schedule_->SetInterval(order.Interval);
    schedule_->SetHeld(order.Held);
    schedule_->SetApplicationActive(!order.Away);
    schedule_->SetEnabled(order.Run);
    Arm();
}

bool TickTimer::Ticking() const {
    return schedule_->Ticking();
}

void TickTimer::Arm() {
    QScreen* screen = window_ ? window_->screen() : QGuiApplication::primaryScreen();
    // Read afresh at every arming, since the window may have moved to another screen; 0 when there
    // is no screen.
    schedule_->SetRefreshRate(screen ? screen->refreshRate() : 0.0);
    const std::optional<double> left = schedule_->TimeUntilDue();
    if (!left) {
        timer_->stop();
        return;
    }
    // Rounded up: a timer that fires before the tick is due only costs a wake-up.
    timer_->start(static_cast<int>(std::ceil(*left)));
}

void TickTimer::Fire() {
    if (!schedule_->BeginTick()) {
        // A wake-up that the schedule does not take as a tick just plans the next one.
        Arm();
        return;
    }
    // Even if the handler throws, the next tick must be scheduled.
    struct AfterTick {
        TickTimer* timer;
        ~AfterTick() {
            timer->schedule_->EndTick();
            timer->Arm();
        }
    } after{this};
    if (onTick_) onTick_();
}
