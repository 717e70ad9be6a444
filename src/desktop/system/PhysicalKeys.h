#pragma once
// Where a key sits on the keyboard, told from the code the platform reports
// for the physical key: a place that no keyboard layout moves, named as the
// W3C UI Events name it ("KeyH", "ArrowLeft", "Numpad4"). And what the
// layout in use prints on a place, for showing the player. Each platform
// family has its own codes and its own source file; CMake picks the one built.

#include <QString>
#include <QtGlobal>
#include <string>

// The place of the physical key with `nativeScanCode`
// (QKeyEvent::nativeScanCode(), not 0); empty for a key the game does not
// know.
std::string KeyPlaceAt(quint32 nativeScanCode);

// The scan code the platform reports for `place`; 0 for an unknown place.
quint32 ScanCodeOfPlace(const std::string& place);

// What the keyboard layout in use prints on `place` without Shift,
// upper-cased ("Й" on a Russian keyboard's KeyQ); empty when the key prints
// nothing or no key map can be reached (Wayland, Qt's offscreen platform),
// and the caller names it as a US keyboard does.
QString PrintedOnPlace(const std::string& place);

// Whether the key with `nativeVirtualKey` (QKeyEvent::nativeVirtualKey())
// is one of the keypad's, for platforms that leave Qt's keypad flag out.
bool IsKeypadKey(quint32 nativeVirtualKey);
