#include "desktop/devices/InputReader.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include "desktop/system/PhysicalKeys.h"
#include "desktop/devices/SdlJoystick.h"

namespace {

// The event's modifiers, with the keypad flag also for keypad keys that
// come without it: Qt's Wayland platform (6.4) leaves it out, where its X11
// platform sets it.
Qt::KeyboardModifiers KeyModifiers(const QKeyEvent& event) {
    Qt::KeyboardModifiers modifiers = event.modifiers();
    if (IsKeypadKey(event.nativeVirtualKey())) modifiers |= Qt::KeypadModifier;
    return modifiers;
}

// Identifies the physical key. Synthetic events (tests, accessibility
// tools) carry no scan code; they fall back to the key and keypad flag.
quint64 PhysicalKey(const QKeyEvent& event) {
    if (event.nativeScanCode() != 0) return event.nativeScanCode();
    const quint64 keypad = KeyModifiers(event).testFlag(Qt::KeypadModifier) ? 1 : 0;
    return (quint64{1} << 40) | (keypad << 32) | static_cast<quint32>(event.key());
}

// Often enough that a quick tap of Start is seen, seldom enough to cost nothing.
constexpr int StartPollInterval = 50;  // milliseconds

} // namespace

InputReader::InputReader(QObject* parent) : InputReader(std::make_unique<SdlJoystick>(), parent) {}

InputReader::InputReader(std::unique_ptr<SdlJoystick> joystick, QObject* parent)
    : QObject(parent), joystick_(std::move(joystick)), startPoll_(new QTimer(this)) {
    // Key events go to the focused child first; watching the whole
    // application sees them wherever they land in the window.
    if (qApp) qApp->installEventFilter(this);
    startPoll_->setInterval(StartPollInterval);
    connect(startPoll_, &QTimer::timeout, this, [this] {
        const bool pressed = joystick_->StartPressed();
        // A pad pulled out meanwhile ends the looking.
        ReconsiderStartButton();
        if (pressed) emit StartButtonPressed();
    });
}

InputReader::~InputReader() = default;

void InputReader::SetWindow(QWidget* window) {
    window_ = window;
    ForgetKeysUnlessRead();
}

void InputReader::SetKeysReadCheck(Check check) {
    keysRead_ = std::move(check);
    ForgetKeysUnlessRead();
}

bool InputReader::KeysRead() const {
    if (keysRead_) return keysRead_();
    return window_ && window_->isActiveWindow();
}

void InputReader::ForgetKeysUnlessRead() {
    if (!KeysRead()) held_.clear();
}

void InputReader::SetStartButtonWatched(bool watched) {
    if (watched == startWatched_) return;
    startWatched_ = watched;
    ReconsiderStartButton();
}

bool InputReader::WatchingStartButton() const {
    return startPoll_->isActive();
}

void InputReader::ReconsiderStartButton() {
    const bool wanted = startWatched_ && joystick_->Started() && joystick_->OpenDevices() > 0 && KeysRead();
    if (wanted == startPoll_->isActive()) return;
    if (!wanted) {
        startPoll_->stop();
        return;
    }
    // Start held from before counts only once let go and pressed again.
    joystick_->StartPressed();
    startPoll_->start();
}

InputReader::Direction InputReader::KeyDirection(int key, quint32 nativeScanCode,
                                                 Qt::KeyboardModifiers modifiers) {
    if (modifiers.testFlag(Qt::KeypadModifier)) {
        // With NumLock off the keypad sends arrows; the physical key still counts.
        switch (key) {
        case Qt::Key_8: case Qt::Key_Up: return Direction::Up;
        case Qt::Key_2: case Qt::Key_Down: return Direction::Down;
        case Qt::Key_4: case Qt::Key_Left: return Direction::Left;
        case Qt::Key_6: case Qt::Key_Right: return Direction::Right;
        default: return Direction::None;
        }
    }
    switch (key) {
    case Qt::Key_Up: return Direction::Up;
    case Qt::Key_Down: return Direction::Down;
    case Qt::Key_Left: return Direction::Left;
    case Qt::Key_Right: return Direction::Right;
    default: break;
    }
    // A Russian or Greek layout prints other letters there, Dvorak other
    // Latin ones; the place is what the player learns.
    const int letter = nativeScanCode != 0 ? QwertyKeyAt(nativeScanCode) : key;
    switch (letter) {
    case Qt::Key_K: return Direction::Up;
    case Qt::Key_J: return Direction::Down;
    case Qt::Key_H: return Direction::Left;
    case Qt::Key_L: return Direction::Right;
    default: return Direction::None;
    }
}

veltrix::DirectionStates InputReader::Poll() {
    if (!KeysRead()) {
        held_.clear();
        return {};
    }
    veltrix::DirectionStates states = joystick_->Read();
    // The read may have opened the first pad or lost the last one.
    ReconsiderStartButton();
    for (const Direction direction : std::as_const(held_)) {
        switch (direction) {
        case Direction::Up: states.Up = true; break;
        case Direction::Down: states.Down = true; break;
        case Direction::Left: states.Left = true; break;
        case Direction::Right: states.Right = true; break;
        case Direction::None: break;
        }
    }
    return states;
}

bool InputReader::FromWatchedWindow(QObject* receiver) const {
    if (!window_ || !receiver->isWidgetType()) return false;
    return static_cast<QWidget*>(receiver)->window() == window_;
}

bool InputReader::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
        // The pause key is taken here: passed on, it would come again from
        // every widget up to the window.
        if (FromWatchedWindow(watched)) return KeyPressed(static_cast<QKeyEvent&>(*event));
        break;
    case QEvent::KeyRelease:
        if (FromWatchedWindow(watched)) KeyReleased(static_cast<QKeyEvent&>(*event));
        break;
    default:
        break;
    }
    return false;
}

bool InputReader::KeyPressed(const QKeyEvent& event) {
    // Auto-repeat presses are let in: a key held while the window was away
    // counts again from its next repeat.
    if (!KeysRead()) return false;
    if (event.nativeScanCode() != 0 && QwertyKeyAt(event.nativeScanCode()) == Qt::Key_P &&
        event.key() != Qt::Key_P) {
        if (!event.isAutoRepeat()) emit PauseKeyPressed();
        return true;
    }
    const Direction direction = KeyDirection(event.key(), event.nativeScanCode(), KeyModifiers(event));
    if (direction != Direction::None) held_.insert(PhysicalKey(event), direction);
    return false;
}

void InputReader::KeyReleased(const QKeyEvent& event) {
    // X11 sends repeats as release/press pairs while the key stays down.
    if (event.isAutoRepeat()) return;
    held_.remove(PhysicalKey(event));
}
