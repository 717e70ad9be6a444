#pragma once
// The playing field as a screen reader meets it: a canvas named after the
// game whose description says what a sighted player takes in at a glance
// (the caption's score and level, and whether the game runs, is paused or
// is over). The window tells it when the caption is set and after every
// command and tick; it sends the events a screen reader acts on only when
// what it says has changed, never for a tick that changed nothing of it.
// Qt has no announcement a screen reader would hear on Linux, so the
// description change of the focused field is the announcement: the field
// holds the window's keys and says so, and the screen reader's focus moves
// to it whenever a game starts running and the window comes to the front.

#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>

#include "core/game/FieldDescription.h"
#include "core/game/GameState.h"

class QAccessibleEvent;
class QWidget;

class FieldAccessibility : public QObject {
    Q_OBJECT
public:
    // Becomes a child of `field`, which from then on is described by it.
    // Made with the field, before anything has asked for the field's
    // accessible object: an object once made is kept.
    explicit FieldAccessibility(QWidget& field);

    // The caption has just been set to show these.
    void CaptionShows(std::int32_t score, std::uint8_t level);
    // After every command and tick.
    void Follow(const veltrix::GameState& state);

    QString Name() const;
    QString Description() const;
    // The field's picture moves: the accessible state "animated".
    bool Moving() const { return phase_ == veltrix::FieldPhase::Playing; }
    // The window is in front, and with it the keys go to the game: the
    // accessible state "focused".
    bool HoldsTheKeys() const;

    // The one that describes `field`, or null.
    static FieldAccessibility* Of(const QObject* field);

    // Where the events go: QAccessible::updateAccessibility, which passes
    // them on only while a screen reader's bridge is active, unless a test
    // listens instead. Returns the one before.
    using EventSink = void (*)(QAccessibleEvent* event);
    static EventSink SetEventSink(EventSink sink);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A focus event for the field, when it holds the keys.
    void TellFocus();

    QWidget& field_;
    // The start caption's numbers, shown before any game.
    std::int32_t score_ = 0;
    std::uint8_t level_ = 1;
    veltrix::FieldPhase phase_ = veltrix::FieldPhase::NoGame;
    QString said_;  // the description as the last event told it
    // What said_ was made from.
    struct Told {
        veltrix::FieldPhase phase;
        std::int32_t score;
        std::uint8_t level;
        bool operator==(const Told&) const = default;
    };
    Told told_{phase_, score_, level_};
};
