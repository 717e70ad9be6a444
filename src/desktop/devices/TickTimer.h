#pragma once
// The game's tick timer. It decides nothing: the window tells it, whenever
// the answer may have changed, whether ticks run and at what pace, and it
// keeps to that.

#include <QObject>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>

#include "core/game/GameState.h"

class QElapsedTimer;
class QTimer;
class QWidget;
namespace veltrix {
class TickSchedule;
}

// What the timer is told to do.
struct TickOrder {
    // A game goes on and wants its ticks.
    bool Run = false;
    // Milliseconds between ticks: the game's GameState::Interval.
    std::uint32_t Interval = veltrix::StartInterval;
    // A loop the game does not own is open: ticks wait, their timing goes
    // on, and an overdue tick comes as soon as it closes.
    bool Held = false;
    // Another program is in front: no ticks, and their timing starts afresh
    // when the game is back in front.
    bool Away = false;
    friend bool operator==(const TickOrder&, const TickOrder&) = default;
};

class TickTimer : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void()>;

    // `window`, whose screen's refresh rate paces the ticks, also owns the
    // timer.
    explicit TickTimer(Handler onTick, QWidget* window = nullptr);
    ~TickTimer() override;

    // Takes the order, a new one or the same again; running ticks are not
    // restarted by it, stopped ones start their timing afresh.
    void Follow(const TickOrder& order);

    const TickOrder& Order() const { return order_; }
    bool Runs() const { return order_.Run; }
    std::uint32_t Interval() const { return order_.Interval; }
    // Whether ticks come now: told to run, neither held nor away, and not
    // inside a tick.
    bool Ticking() const;

private:
    void Arm();
    void Fire();

    std::unique_ptr<QElapsedTimer> clock_;
    std::unique_ptr<veltrix::TickSchedule> schedule_;
    QTimer* timer_ = nullptr;
    QPointer<QWidget> window_;
    Handler onTick_;
    TickOrder order_;
};
