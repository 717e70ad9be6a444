#include "desktop/devices/TickTimer.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <cmath>

#include "core/game/TickSchedule.h"
#include "desktop/window/GameFront.h"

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
    Update();
}

bool TickTimer::Enabled() const {
    return schedule_->Enabled();
}

void TickTimer::SetEnabled(bool value) {
    if (value == schedule_->Enabled()) return;
    schedule_->SetEnabled(value);
    Update();
}

void TickTimer::SetActiveOnly(bool value) {
    schedule_->SetActiveOnly(value);
    Update();
}

void TickTimer::SetOnTimer(TimerEvent handler) {
    onTimer_ = std::move(handler);
}

void TickTimer::SetWindow(QWidget* window) {
    window_ = window;
    Update();
}

void TickTimer::SetFront(GameFront* front) {
    if (front_) disconnect(front_, nullptr, this, nullptr);
    front_ = front;
    if (front_) connect(front_, &GameFront::Changed, this, &TickTimer::Update);
    Update();
}

bool TickTimer::Running() const {
    return schedule_->Running();
}

void TickTimer::ReadFront() {
    schedule_->SetApplicationActive(!front_ || front_->ApplicationActive());
    schedule_->SetMenuOpen(front_ && front_->TicksHeld());
}

void TickTimer::Update() {
    ReadFront();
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
    ReadFront();
    const std::optional<std::uint32_t> lag = schedule_->BeginTick();
    if (!lag) {
        Update();
        return;
    }
    // Even if the handler throws, the next tick must be scheduled.
    struct AfterTick {
        TickTimer* timer;
        ~AfterTick() {
            timer->schedule_->EndTick();
            timer->Update();
        }
    } after{this};
    if (onTimer_) onTimer_(*lag);
}
