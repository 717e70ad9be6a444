#pragma once
// The input reader: four direction states from keyboard and joystick.

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

#include "core/controls/KeyChoice.h"
#include "core/game/GamePorts.h"

class QKeyEvent;
class QTimer;
class QWidget;
class SdlJoystick;

class InputReader : public QObject, public veltrix::Controls {
    Q_OBJECT
public:
    using Check = std::function<bool()>;

    explicit InputReader(QObject* parent = nullptr);
    // The same with the gamepads read through `joystick`.
    explicit InputReader(std::unique_ptr<SdlJoystick> joystick, QObject* parent = nullptr);
    ~InputReader() override;

    // The window whose key events count.
    void SetWindow(QWidget* window);
    // Whether keys count now; without one, they do while the window is the
    // active one.
    void SetKeysReadCheck(Check check);

    veltrix::DirectionStates Poll() override;

    // Whether a game runs (paused or not), so that a pad's Start button
    // matters. Ticks stop while the game is paused, so Start is looked for
    // by a timer of its own, twenty times a second; it runs only while a game
    // runs, the gamepads are read already (SDL started by a tick), a pad is
    // open and keys count. Otherwise nothing wakes up for it.
    void SetStartButtonWatched(bool watched);
    bool WatchingStartButton() const;

signals:
    // A fresh press of Start on a game controller.
    void StartButtonPressed();
    // A pause key of the choice that its menu item's shortcuts do not
    // catch: one in P's place where the layout prints another letter, a
    // keypad key; once per press.
    void PauseKeyPressed();

public slots:
    // Releases that happen while keys do not count are never seen: call
    // this whenever they may have stopped counting, and held keys are let go.
    void ForgetKeysUnlessRead();
    // Starts or stops looking for Start; call whenever keys may have
    // started or stopped counting.
    void ReconsiderStartButton();

public:
    // The player's choice of keys; the defaults until told otherwise.
    void SetKeys(const veltrix::KeyChoice& keys);
    const veltrix::KeyChoice& Keys() const { return keys_; }
    // The pause menu item's shortcuts for the choice: its letters, and its
    // places by what the layout prints there. Keypad places are left to the
    // reader: a shortcut would catch the digit row too.
    QList<QKeySequence> PauseShortcuts() const;

    enum class Direction { None, Up, Down, Left, Right };
    // The state the key at `place` stands for under the choice, if any.
    Direction PlaceDirection(const std::string& place) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool KeysRead() const;
    bool FromWatchedWindow(QObject* receiver) const;
    // True when the press is taken and goes no further.
    bool KeyPressed(const QKeyEvent& event);
    // Whether the pause shortcuts catch this press themselves.
    bool PauseShortcutCatches(const QKeyEvent& event) const;
    void KeyReleased(const QKeyEvent& event);

    QPointer<QWidget> window_;
    Check keysRead_;
    // Held keys of the key table by physical key, so the same key is let go
    // whatever NumLock or the modifiers turned it into meanwhile.
    QHash<quint64, Direction> held_;
    veltrix::KeyChoice keys_ = veltrix::KeyChoice::Defaults();
    QList<int> pauseShortcutKeys_;
    std::unique_ptr<SdlJoystick> joystick_;
    bool startWatched_ = false;
    QTimer* startPoll_ = nullptr;
};
