#pragma once
// Whether the game is in front: the one place that knows when ticks wait
// and when keys are read. The input reader asks it and hears from it
// whenever the answer may have changed; so does the window, which tells the
// tick timer.

#include <QObject>
#include <QPointer>
#include <QVector>
#include <cstdint>

#include "desktop/devices/TickTimer.h"

class InputReader;
class QWidget;

class GameFront : public QObject {
    Q_OBJECT
public:
    // Watches the whole application on behalf of the game's main window.
    explicit GameFront(QWidget* window, QObject* parent = nullptr);
    ~GameFront() override;

    QWidget* Window() const { return window_; }

    // Lets the reader ask this front, and tells it whenever the answers may
    // have changed.
    void Attach(InputReader& reader);

    // The order for the tick timer: `run` and `interval` are the game's,
    // what holds the ticks is this front's.
    TickOrder TicksFor(bool run, std::uint32_t interval) const;

    // A menu, a message box (the error box too) or a file dialog is open:
    // each runs a loop the game does not own, so ticks wait. The game's own
    // dialogs do not hold them (the About box), except the high-score
    // table's, which carry HoldsTicksProperty.
    bool TicksHeld() const;
    // Another program's window is in front: no ticks, and their timing
    // starts afresh on return.
    bool ApplicationActive() const { return applicationActive_; }
    // Keys count only while the application is active, the main window is
    // its active window and no menu has taken the keyboard.
    bool KeysRead() const;

signals:
    void Changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ChangedLater();
    bool PopupShown() const;

    QPointer<QWidget> window_;
    // Popups between their showing and hiding; Qt lists a popup as active
    // only once it has settled, a little after its Show event.
    QVector<QPointer<QWidget>> popups_;
    bool applicationActive_ = true;
    bool changePending_ = false;
};
