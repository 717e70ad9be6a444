#pragma once
// The game's tick timer.

#include <QObject>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>

class QElapsedTimer;
class QTimer;
class QWidget;
namespace veltrix {
class TickSchedule;
}

class TickTimer : public QObject {
    Q_OBJECT
public:
    using TimerEvent = std::function<void()>;
    using Check = std::function<bool()>;

    explicit TickTimer(QObject* parent = nullptr);
    ~TickTimer() override;

    // Milliseconds between ticks: the window hands it GameState::Interval.
    std::uint32_t Interval() const;
    void SetInterval(std::uint32_t value);
    bool Enabled() const;
    // True starts the timing afresh; writing the current value does nothing.
    void SetEnabled(bool value);

    void SetActiveOnly(bool value);
    void SetOnTimer(TimerEvent handler);
    // The window whose screen's refresh rate paces the ticks.
    void SetWindow(QWidget* window);
    // Asked before every tick and by Reconsider(). Without them the
    // application counts as active and nothing holds the ticks.
    void SetApplicationActiveCheck(Check check);
    // Something holds the ticks back; the timing goes on meanwhile.
    void SetHoldCheck(Check check);

    // Whether ticks are currently being produced: enabled, the application
    // active (with ActiveOnly), nothing holding them, not in a tick.
    bool Running() const;

public slots:
    // Asks the checks again; call whenever their answers may have changed.
    void Reconsider();

private:
    void ReadChecks();
    void Fire();

    std::unique_ptr<QElapsedTimer> clock_;
    std::unique_ptr<veltrix::TickSchedule> schedule_;
    QTimer* timer_ = nullptr;
    QPointer<QWidget> window_;
    Check applicationActive_;
    Check held_;
    TimerEvent onTimer_;
};
