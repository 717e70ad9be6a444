#pragma once
// The game's tick timer.

#include <QObject>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>

#include "core/game/Interfaces.h"

class GameFront;
class QElapsedTimer;
class QTimer;
class QWidget;
namespace veltrix {
class TickSchedule;
}

class TickTimer : public QObject, public veltrix::TimerInterface {
    Q_OBJECT
public:
    using TimerEvent = std::function<void(std::uint32_t lagCount)>;

    explicit TickTimer(QObject* parent = nullptr);
    ~TickTimer() override;

    // Milliseconds between ticks: the window hands it GameState::Interval.
    std::uint32_t Interval() const;
    void SetInterval(std::uint32_t value);
    bool Enabled() const override;
    void SetEnabled(bool value) override;

    void SetActiveOnly(bool value);
    void SetOnTimer(TimerEvent handler);
    // The window whose screen's refresh rate paces the ticks.
    void SetWindow(QWidget* window);
    // Tells when ticks must wait; without one they never do.
    void SetFront(GameFront* front);

    // Whether ticks are currently being produced: enabled, the application
    // active (with ActiveOnly), nothing holding them, not in a tick.
    bool Running() const;

private:
    void Update();
    void ReadFront();
    void Fire();

    std::unique_ptr<QElapsedTimer> clock_;
    std::unique_ptr<veltrix::TickSchedule> schedule_;
    QTimer* timer_ = nullptr;
    QPointer<QWidget> window_;
    QPointer<GameFront> front_;
    TimerEvent onTimer_;
};
