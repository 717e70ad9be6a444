// X11 and Wayland: the scan code is the XKB keycode, the kernel's evdev key
// code plus 8. On X11 the layout's key map is read from the X server with
// libxkbcommon-x11; Wayland gives Qt's own key map to no one else.
#include "desktop/system/PhysicalKeys.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <memory>
#include <utility>
#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

namespace {

constexpr std::pair<quint32, const char*> Places[] = {
    {9, "Escape"},
    {10, "Digit1"},
    {11, "Digit2"},
    {12, "Digit3"},
    {13, "Digit4"},
    {14, "Digit5"},
    {15, "Digit6"},
    {16, "Digit7"},
    {17, "Digit8"},
    {18, "Digit9"},
    {19, "Digit0"},
    {20, "Minus"},
    {21, "Equal"},
    {22, "Backspace"},
    {23, "Tab"},
    {24, "KeyQ"},
    {25, "KeyW"},
    {26, "KeyE"},
    {27, "KeyR"},
    {28, "KeyT"},
    {29, "KeyY"},
    {30, "KeyU"},
    {31, "KeyI"},
    {32, "KeyO"},
    {33, "KeyP"},
    {34, "BracketLeft"},
    {35, "BracketRight"},
    {36, "Enter"},
    {37, "ControlLeft"},
    {38, "KeyA"},
    {39, "KeyS"},
    {40, "KeyD"},
    {41, "KeyF"},
    {42, "KeyG"},
    {43, "KeyH"},
    {44, "KeyJ"},
    {45, "KeyK"},
    {46, "KeyL"},
    {47, "Semicolon"},
    {48, "Quote"},
    {49, "Backquote"},
    {50, "ShiftLeft"},
    {51, "Backslash"},
    {52, "KeyZ"},
    {53, "KeyX"},
    {54, "KeyC"},
    {55, "KeyV"},
    {56, "KeyB"},
    {57, "KeyN"},
    {58, "KeyM"},
    {59, "Comma"},
    {60, "Period"},
    {61, "Slash"},
    {62, "ShiftRight"},
    {63, "NumpadMultiply"},
    {64, "AltLeft"},
    {65, "Space"},
    {66, "CapsLock"},
    {67, "F1"},
    {68, "F2"},
    {69, "F3"},
    {70, "F4"},
    {71, "F5"},
    {72, "F6"},
    {73, "F7"},
    {74, "F8"},
    {75, "F9"},
    {76, "F10"},
    {77, "NumLock"},
    {78, "ScrollLock"},
    {79, "Numpad7"},
    {80, "Numpad8"},
    {81, "Numpad9"},
    {82, "NumpadSubtract"},
    {83, "Numpad4"},
    {84, "Numpad5"},
    {85, "Numpad6"},
    {86, "NumpadAdd"},
    {87, "Numpad1"},
    {88, "Numpad2"},
    {89, "Numpad3"},
    {90, "Numpad0"},
    {91, "NumpadDecimal"},
    {94, "IntlBackslash"},
    {95, "F11"},
    {96, "F12"},
    {104, "NumpadEnter"},
    {105, "ControlRight"},
    {106, "NumpadDivide"},
    {107, "PrintScreen"},
    {108, "AltRight"},
    {110, "Home"},
    {111, "ArrowUp"},
    {112, "PageUp"},
    {113, "ArrowLeft"},
    {114, "ArrowRight"},
    {115, "End"},
    {116, "ArrowDown"},
    {117, "PageDown"},
    {118, "Insert"},
    {119, "Delete"},
    {127, "Pause"},
    {133, "MetaLeft"},
    {134, "MetaRight"},
    {135, "ContextMenu"},
};

struct KeymapDeleter {
    void operator()(xkb_context* context) const { xkb_context_unref(context); }
    void operator()(xkb_keymap* keymap) const { xkb_keymap_unref(keymap); }
    void operator()(xkb_state* state) const { xkb_state_unref(state); }
};

// The X server's key map, compiled once and kept: compiling it takes a
// round trip and a parse of the whole map, and the Controls dialog names
// some fifteen keys at a time. The server tells every client of a new
// keyboard or a changed map (Qt asks for those events for its own key map),
// and either drops the kept one. Which group is in use is asked anew each
// time: it changes with a key press, and costs one short round trip.
class X11KeyMap : public QAbstractNativeEventFilter {
public:
    // What `keycode` prints at its first level in the group in use now.
    QString Printed(quint32 keycode) {
        auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        if (!x11 || !x11->connection()) return {};
        if (x11->connection() != connection_ && !Attach(x11->connection())) return {};
        if (!keymap_)
            keymap_.reset(
                xkb_x11_keymap_new_from_device(context_.get(), connection_, device_, XKB_KEYMAP_COMPILE_NO_FLAGS));
        if (!keymap_) return {};
        std::unique_ptr<xkb_state, KeymapDeleter> state(
            xkb_x11_state_new_from_device(keymap_.get(), connection_, device_));
        if (!state) return {};
        const xkb_layout_index_t group = xkb_state_key_get_layout(state.get(), keycode);
        if (group == XKB_LAYOUT_INVALID) return {};
        const xkb_keysym_t* syms = nullptr;
        if (xkb_keymap_key_get_syms_by_level(keymap_.get(), keycode, group, 0, &syms) < 1) return {};
        const uint32_t character = xkb_keysym_to_utf32(syms[0]);
        // Control characters (Tab, Enter, Backspace) and blanks print nothing.
        if (character <= 0x20 || character == 0x7f) return {};
        return QString::fromUcs4(reinterpret_cast<const char32_t*>(&character), 1).toUpper();
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t" || !keymap_) return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // An XKB event carries its kind in the byte after the response type.
        constexpr uint8_t NewKeyboardNotify = 0;
        constexpr uint8_t MapNotify = 1;
        if ((event->response_type & 0x7f) == xkbEvent_ &&
            (event->pad0 == NewKeyboardNotify || event->pad0 == MapNotify))
            keymap_.reset();
        return false;
    }

private:
    // Every application has a connection of its own (tests make several),
    // and the kept map goes with the application.
    bool Attach(xcb_connection_t* connection) {
        Detach();
        if (!context_) context_.reset(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
        if (!context_) return false;
        if (!xkb_x11_setup_xkb_extension(connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                         XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, &xkbEvent_,
                                         nullptr))
            return false;
        device_ = xkb_x11_get_core_keyboard_device_id(connection);
        if (device_ < 0) return false;
        qGuiApp->installNativeEventFilter(this);
        QObject::connect(qGuiApp, &QObject::destroyed, [this] { Detach(); });
        connection_ = connection;
        return true;
    }

    void Detach() {
        keymap_.reset();
        connection_ = nullptr;
    }

    xcb_connection_t* connection_ = nullptr;
    int32_t device_ = -1;
    uint8_t xkbEvent_ = 0;
    std::unique_ptr<xkb_context, KeymapDeleter> context_;
    std::unique_ptr<xkb_keymap, KeymapDeleter> keymap_;
};

QString PrintedByX11(quint32 keycode) {
    static X11KeyMap keyMap;
    return keyMap.Printed(keycode);
}

} // namespace

std::string KeyPlaceAt(quint32 nativeScanCode) {
    for (const auto& [code, place] : Places)
        if (code == nativeScanCode) return place;
    return {};
}

quint32 ScanCodeOfPlace(const std::string& place) {
    for (const auto& [code, name] : Places)
        if (place == name) return code;
    return 0;
}

QString PrintedOnPlace(const std::string& place) {
    const quint32 keycode = ScanCodeOfPlace(place);
    return keycode == 0 ? QString() : PrintedByX11(keycode);
}

// X11 and Wayland both give the key's X keysym, and the keypad's lie between
// KP_Space and KP_9.
bool IsKeypadKey(quint32 nativeVirtualKey) {
    constexpr quint32 KeypadSpace = 0xff80;
    constexpr quint32 Keypad9 = 0xffb9;
    return nativeVirtualKey >= KeypadSpace && nativeVirtualKey <= Keypad9;
}
