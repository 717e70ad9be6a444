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

// Windows gives virtual-key codes, all below 256: the keypad flag is Qt's own.
bool IsKeypadKey(quint32) { return false; }
