#pragma once
// The input reader: four direction states from keyboard and joystick.

#include <QHash>
#include <QObject>
#include <memory>

#include "core/game/Interfaces.h"

class GameFront;
class QKeyEvent;
class QWidget;
class SdlJoystick;

class InputReader : public QObject, public veltrix::InputInterface {
    Q_OBJECT
public:
    // Watches the key events of the front's window; reads them only while
    // the front says keys count.
    explicit InputReader(GameFront& front, QObject* parent = nullptr);
    // The same with the gamepads read through `joystick`.
    InputReader(GameFront& front, std::unique_ptr<SdlJoystick> joystick, QObject* parent = nullptr);
    ~InputReader() override;

    veltrix::DirectionStates Poll() override;

    // The state a key of the key table stands for, if any.
    enum class Direction { None, Up, Down, Left, Right };
    static Direction KeyDirection(int key, Qt::KeyboardModifiers modifiers);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool FromWatchedWindow(QObject* receiver) const;
    void KeyPressed(const QKeyEvent& event);
    void KeyReleased(const QKeyEvent& event);

    GameFront& front_;
    // Held keys of the key table by physical key, so the same key is let go
    // whatever NumLock or the modifiers turned it into meanwhile.
    QHash<quint64, Direction> held_;
    std::unique_ptr<SdlJoystick> joystick_;
};
