#pragma once
// Key events and the places of the player's choice of keys
// (core/controls/KeyChoice.h).

#include <QString>
#include <Qt>
#include <string>

class QKeyEvent;

// The event's modifiers, with the keypad flag also for keypad keys that
// come without it: Qt's Wayland platform (6.4) leaves it out, where its X11
// platform sets it.
Qt::KeyboardModifiers KeyModifiers(const QKeyEvent& event);

// The place of the key pressed: told by the scan code where the platform
// gives one; synthetic events (tests, accessibility tools) carry none and
// are placed by their Qt key where a US keyboard has it. Empty for a key
// the game does not know.
std::string KeyPlaceOf(const QKeyEvent& event);

// The Qt key that `place` gives on a US keyboard (the keypad's with NumLock
// on); 0 for none.
int UsQtKeyAt(const std::string& place);

// The Qt key that `place` gives under the layout in use, as a shortcut
// names it: what the layout prints there, else as on a US keyboard.
int QtKeyAt(const std::string& place);
