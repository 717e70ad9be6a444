#include "desktop/devices/InputReader.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include "desktop/devices/KeyPlaces.h"
#include "desktop/devices/SdlJoystick.h"

namespace {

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
    SetKeys(keys_);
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

void InputReader::SetKeys(const veltrix::KeyChoice& keys) {
    keys_ = keys;
    held_.clear();
    pauseShortcutKeys_.clear();
    for (const QKeySequence& shortcut : PauseShortcuts()) pauseShortcutKeys_ << shortcut[0].key();
}

QList<QKeySequence> InputReader::PauseShortcuts() const {
    QList<QKeySequence> shortcuts;
    for (const veltrix::KeyEntry& entry : keys_.Keys(veltrix::KeyAction::Pause)) {
        int key = 0;
        if (entry.kind == veltrix::KeyEntry::Kind::Letter)
            key = entry.name.at(0);
        else if (entry.name.compare(0, 6, "Numpad") != 0)
            key = QtKeyAt(entry.name);
        const QKeySequence shortcut(key);
        if (key != 0 && !shortcuts.contains(shortcut)) shortcuts << shortcut;
    }
    return shortcuts;
}

InputReader::Direction InputReader::PlaceDirection(const std::string& place) const {
    veltrix::KeyAction action;
    if (place.empty() || !keys_.ActionAt(place, &action)) return Direction::None;
    switch (action) {
    case veltrix::KeyAction::Up: return Direction::Up;
    case veltrix::KeyAction::Down: return Direction::Down;
    case veltrix::KeyAction::Left: return Direction::Left;
    case veltrix::KeyAction::Right: return Direction::Right;
    case veltrix::KeyAction::Pause: break;
    }
    return Direction::None;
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
    case QEvent::ShortcutOverride:
        // A steering key of the choice steers, even where a shortcut of the
        // menu would take it (the pause's letter printed on it by another
        // layout); with Ctrl or Alt the shortcut has it.
        if (FromWatchedWindow(watched) && KeysRead()) {
            auto& key = static_cast<QKeyEvent&>(*event);
            const auto commands = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
            if (!(key.modifiers() & commands) && PlaceDirection(KeyPlaceOf(key)) != Direction::None) {
                event->accept();
                return true;
            }
        }
        break;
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

bool InputReader::PauseShortcutCatches(const QKeyEvent& event) const {
    const auto commands = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (event.modifiers() & commands) return false;
    if (KeyModifiers(event).testFlag(Qt::KeypadModifier)) return false;
    return pauseShortcutKeys_.contains(event.key());
}

bool InputReader::KeyPressed(const QKeyEvent& event) {
    // Auto-repeat presses are let in: a key held while the window was away
    // counts again from its next repeat.
    if (!KeysRead()) return false;
    const std::string place = KeyPlaceOf(event);
    veltrix::KeyAction action;
    if (!place.empty() && keys_.ActionAt(place, &action) && action == veltrix::KeyAction::Pause) {
        // What the layout prints there may be a shortcut of the pause item,
        // which then toggles it; otherwise the place does, once per press.
        if (PauseShortcutCatches(event)) return false;
        if (!event.isAutoRepeat()) emit PauseKeyPressed();
        return true;
    }
    const Direction direction = PlaceDirection(place);
    if (direction != Direction::None) held_.insert(PhysicalKey(event), direction);
    return false;
}

void InputReader::KeyReleased(const QKeyEvent& event) {
    // X11 sends repeats as release/press pairs while the key stays down.
    if (event.isAutoRepeat()) return;
    held_.remove(PhysicalKey(event));
}
