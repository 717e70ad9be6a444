// X11 and Wayland: the scan code is the XKB keycode, the kernel's evdev key
// code plus 8.
#include "desktop/system/PhysicalKeys.h"

#include <Qt>

int QwertyKeyAt(quint32 nativeScanCode) {
    switch (nativeScanCode) {
    case 43: return Qt::Key_H;
    case 44: return Qt::Key_J;
    case 45: return Qt::Key_K;
    case 46: return Qt::Key_L;
    case 33: return Qt::Key_P;
    default: return 0;
    }
}

// X11 and Wayland both give the key's X keysym, and the keypad's lie between
// KP_Space and KP_9.
bool IsKeypadKey(quint32 nativeVirtualKey) {
    constexpr quint32 KeypadSpace = 0xff80;
    constexpr quint32 Keypad9 = 0xffb9;
    return nativeVirtualKey >= KeypadSpace && nativeVirtualKey <= Keypad9;
}
