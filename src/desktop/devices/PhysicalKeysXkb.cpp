// X11 and Wayland: the scan code is the XKB keycode, the kernel's evdev key
// code plus 8.
#include "desktop/devices/PhysicalKeys.h"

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
