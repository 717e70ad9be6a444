/*
 * Turns key places, entries of the player's key choice, actions and refusal reasons into text the
 * player reads, all translated in the "KeyNames" context. KeyName tries sources in order and keeps
 * the first non-empty one: a fixed name for keys whose print does not identify them, then what the
 * layout prints at the place, then the Qt key a US keyboard gives there, and finally the place
 * string itself. The other functions map enum values or letter entries to translated sentences.
 */
#include "desktop/devices/KeyNames.h"

#include <QCoreApplication>
#include <QKeySequence>
#include <cctype>

#include "desktop/devices/KeyPlaces.h"
#include "desktop/system/PhysicalKeys.h"

namespace {

// The QT_TRANSLATE_NOOP marks in the tables only register strings for extraction; the actual
// lookup happens here when a name is returned.
QString Translated(const char* text) { return QCoreApplication::translate("KeyNames", text); }

// Keys that print nothing, or print something that does not tell the key
// (the keypad's digits): named, never asked of the layout.
QString FixedName(const std::string& place) {
    // Matched by exact place string, top to bottom; the array is static, so it is built once.
    static const std::pair<const char*, const char*> Names[] = {
        {"ArrowLeft", QT_TRANSLATE_NOOP("KeyNames", "左方向键")},
        {"ArrowRight", QT_TRANSLATE_NOOP("KeyNames", "右方向键")},
        {"ArrowUp", QT_TRANSLATE_NOOP("KeyNames", "上方向键")},
        {"ArrowDown", QT_TRANSLATE_NOOP("KeyNames", "下方向键")},
        {"Space", QT_TRANSLATE_NOOP("KeyNames", "空格键")},
        {"Enter", QT_TRANSLATE_NOOP("KeyNames", "回车键")},
        {"Backspace", QT_TRANSLATE_NOOP("KeyNames", "退格键")},
        {"Tab", QT_TRANSLATE_NOOP("KeyNames", "制表键")},
        {"Pause", QT_TRANSLATE_NOOP("KeyNames", "暂停键")},
        {"CapsLock", QT_TRANSLATE_NOOP("KeyNames", "大写锁定键")},
        {"NumLock", QT_TRANSLATE_NOOP("KeyNames", "数字锁定键")},
        {"ScrollLock", QT_TRANSLATE_NOOP("KeyNames", "滚动锁定键")},
        {"PrintScreen", QT_TRANSLATE_NOOP("KeyNames", "截屏键")},
        {"ContextMenu", QT_TRANSLATE_NOOP("KeyNames", "菜单键")},
        {"Insert", QT_TRANSLATE_NOOP("KeyNames", "插入键")},
        {"Delete", QT_TRANSLATE_NOOP("KeyNames", "删除键")},
        {"Home", QT_TRANSLATE_NOOP("KeyNames", "Home 键")},
        {"End", QT_TRANSLATE_NOOP("KeyNames", "End 键")},
        {"PageUp", QT_TRANSLATE_NOOP("KeyNames", "向上翻页键")},
        {"PageDown", QT_TRANSLATE_NOOP("KeyNames", "向下翻页键")},
        {"ShiftLeft", QT_TRANSLATE_NOOP("KeyNames", "左 Shift 键")},
        {"ShiftRight", QT_TRANSLATE_NOOP("KeyNames", "右 Shift 键")},
        {"ControlLeft", QT_TRANSLATE_NOOP("KeyNames", "左 Ctrl 键")},
        {"ControlRight", QT_TRANSLATE_NOOP("KeyNames", "右 Ctrl 键")},
        {"AltLeft", QT_TRANSLATE_NOOP("KeyNames", "左 Alt 键")},
        {"AltRight", QT_TRANSLATE_NOOP("KeyNames", "右 Alt 键")},
        {"MetaLeft", QT_TRANSLATE_NOOP("KeyNames", "左徽标键")},
        {"MetaRight", QT_TRANSLATE_NOOP("KeyNames", "右徽标键")},
        {"Escape", QT_TRANSLATE_NOOP("KeyNames", "Esc 键")},
        {"NumpadEnter", QT_TRANSLATE_NOOP("KeyNames", "小键盘回车键")},
    };
    for (const auto& [code, name] : Names)
        if (place == code) return Translated(name);
    // Any place of "F" followed by a digit, such as "F5" or "F12", is shown as it stands,
    // untranslated.
    if (place.size() > 1 && place[0] == 'F' && std::isdigit(static_cast<unsigned char>(place[1])))
        return QString::fromStdString(place);
    // Keypad sign keys are named by their sign in the keypad template, because a layout would
    // print the same sign as the main row's key.
    static const std::pair<const char*, const char*> Keypad[] = {
        {"NumpadDivide", "/"}, {"NumpadMultiply", "*"}, {"NumpadSubtract", "-"},
        {"NumpadAdd", "+"}, {"NumpadDecimal", "."}};
    for (const auto& [code, sign] : Keypad)
        if (place == code) return QCoreApplication::translate("KeyNames", "小键盘 %1").arg(QLatin1String(sign));
    // A seven-character "Numpad" place is a keypad digit: "Numpad4" puts place[6], '4', into the
    // template. Longer keypad places were matched above or fall through.
    if (place.size() == 7 && place.compare(0, 6, "Numpad") == 0)
        return QCoreApplication::translate("KeyNames", "小键盘 %1").arg(QLatin1Char(place[6]));
    // Empty tells KeyName to ask the layout instead.
    return {};
}

} // namespace

QString KeyName(const std::string& place) {
    QString name = FixedName(place);
    if (!name.isEmpty()) return name;
    name = PrintedOnPlace(place);
    if (!name.isEmpty()) return name;
    // UsQtKeyAt gives 0 for an unknown place, skipping this step; "KeyK" gives 'K', which is
    // rendered in the platform's native shortcut text.
    if (const int key = UsQtKeyAt(place)) return QKeySequence(key).toString(QKeySequence::NativeText);
    // The raw place is the last resort, so the result is empty only for an empty place.
    return QString::fromStdString(place);
}

QString KeyEntryName(const veltrix::KeyEntry& entry) {
    // A letter entry stands for whichever key prints that letter, so it names the character rather
    // than a place.
    if (entry.kind == veltrix::KeyEntry::Kind::Letter)
        return QCoreApplication::translate("KeyNames", "字母 %1（印着它的任何键）").arg(QString::fromStdString(entry.name));
    return KeyName(entry.name);
}

QString ActionName(veltrix::KeyAction action) {
    switch (action) {
    case veltrix::KeyAction::Left: return QCoreApplication::translate("KeyNames", "左");
    case veltrix::KeyAction::Right: return QCoreApplication::translate("KeyNames", "右");
    case veltrix::KeyAction::Up: return QCoreApplication::translate("KeyNames", "上");
    case veltrix::KeyAction::Down: return QCoreApplication::translate("KeyNames", "下");
    case veltrix::KeyAction::Pause: return QCoreApplication::translate("KeyNames", "暂停");
    }
    // Reached only for a value outside the listed enumerators; callers then get an empty string.
    return {};
}

QString RefusalText(veltrix::Refusal refusal) {
    using veltrix::Refusal;
    switch (refusal) {
    // No refusal gives no text, so the caller can test for emptiness.
    case Refusal::None: return {};
    case Refusal::Unknown: return QCoreApplication::translate("KeyNames", "游戏无法按位置认出这个键，不能选用。");
    case Refusal::Modifier:
        return QCoreApplication::translate("KeyNames", "Shift、Ctrl、徽标键和锁定键只改变别的键，不能选用。");
    case Refusal::Menu: return QCoreApplication::translate("KeyNames", "Alt 和 F10 用来打开菜单，不能选用。");
    case Refusal::MenuAccessKey:
        return QCoreApplication::translate("KeyNames", "按住 Alt 的键用来打开菜单项，不能选用；请不按 Alt 再按一次。");
    case Refusal::FullScreen:
        return QCoreApplication::translate("KeyNames", "F11 用来切换全屏，Esc 用来退出全屏和关闭对话框，不能选用。");
    }
    // As in ActionName, an unlisted value yields empty text.
    return {};
}
