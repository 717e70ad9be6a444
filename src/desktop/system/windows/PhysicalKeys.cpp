// Windows: the scan code of the key message (set 1, with the extended-key
// bit), which stays with the key's place whatever the layout; virtual-key
// codes follow the letters a layout prints.
#include "desktop/system/PhysicalKeys.h"

#include <Qt>

int QwertyKeyAt(quint32 nativeScanCode) {
    switch (nativeScanCode) {
    case 0x23: return Qt::Key_H;
    case 0x24: return Qt::Key_J;
    case 0x25: return Qt::Key_K;
    case 0x26: return Qt::Key_L;
    case 0x19: return Qt::Key_P;
    default: return 0;
    }
}

// Windows gives virtual-key codes, all below 256, and Qt sets the keypad
// flag itself; the X keypad range still counts, so a key event that carries
// an X keysym (the shared key tests send them) reads as on X11 and Wayland.
bool IsKeypadKey(quint32 nativeVirtualKey) {
    constexpr quint32 KeypadSpace = 0xff80;
    constexpr quint32 Keypad9 = 0xffb9;
    return nativeVirtualKey >= KeypadSpace && nativeVirtualKey <= Keypad9;
}
