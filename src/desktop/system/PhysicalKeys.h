#pragma once
// Where a key sits on the keyboard, told from the code the platform reports
// for the physical key: a place that no keyboard layout moves. Each platform
// family has its own codes and its own source file; CMake picks the one built.

#include <QtGlobal>

// The Qt key that a US QWERTY keyboard prints on the physical key with
// `nativeScanCode` (QKeyEvent::nativeScanCode(), not 0), for the keys the
// game reads by their place: Qt::Key_H, Key_J, Key_K, Key_L or Key_P; 0 for
// any other.
int QwertyKeyAt(quint32 nativeScanCode);

// Whether the key with `nativeVirtualKey` (QKeyEvent::nativeVirtualKey())
// is one of the keypad's, for platforms that leave Qt's keypad flag out.
bool IsKeypadKey(quint32 nativeVirtualKey);
