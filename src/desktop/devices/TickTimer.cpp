#include "desktop/devices/TickTimer.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <cmath>

#include "core/game/TickSchedule.h"

TickTimer::TickTimer(QObject* parent)
    : QObject(parent),
      clock_(std::make_unique<QElapsedTimer>()),
      timer_(new QTimer(this)) {
    clock_->start();
    schedule_ = std::make_unique<veltrix::TickSchedule>(
        [clock = clock_.get()] { return clock->nsecsElapsed() / 1e6; });
    timer_->setSingleShot(true);
    timer_->setTimerType(Qt::PreciseTimer);
    connect(timer_, &QTimer::timeout, this, &TickTimer::Fire);
}

TickTimer::~TickTimer() = default;

std::uint32_t TickTimer::Interval() const {
    return schedule_->Interval();
}

void TickTimer::SetInterval(std::uint32_t value) {
    // Written back after every command and tick, mostly unchanged: the timer
    // is then left alone rather than stopped and started again.
    if (value == schedule_->Interval()) return;
    schedule_->SetInterval(value);
    Reconsider();
}

bool TickTimer::Enabled() const {
    return schedule_->Enabled();
}

void TickTimer::SetEnabled(bool value) {
    if (value == schedule_->Enabled()) return;
    schedule_->SetEnabled(value);
    Reconsider();
}

void TickTimer::SetActiveOnly(bool value) {
    schedule_->SetActiveOnly(value);
    Reconsider();
}

void TickTimer::SetOnTimer(TimerEvent handler) {
    onTimer_ = std::move(handler);
}

void TickTimer::SetWindow(QWidget* window) {
    window_ = window;
    Reconsider();
}

void TickTimer::SetApplicationActiveCheck(Check check) {
    applicationActive_ = std::move(check);
    Reconsider();
}

void TickTimer::SetHoldCheck(Check check) {
    held_ = std::move(check);
    Reconsider();
}

bool TickTimer::Running() const {
    return schedule_->Running();
}

void TickTimer::ReadChecks() {
    schedule_->SetApplicationActive(!applicationActive_ || applicationActive_());
    schedule_->SetMenuOpen(held_ && held_());
}

void TickTimer::Reconsider() {
    ReadChecks();
    QScreen* screen = window_ ? window_->screen() : QGuiApplication::primaryScreen();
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
    ReadChecks();
    if (!schedule_->BeginTick()) {
        Reconsider();
        return;
    }
    // Even if the handler throws, the next tick must be scheduled.
    struct AfterTick {
        TickTimer* timer;
        ~AfterTick() {
            timer->schedule_->EndTick();
            timer->Reconsider();
        }
    } after{this};
    if (onTimer_) onTimer_();
}
