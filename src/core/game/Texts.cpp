/*
 * Holds the one process-wide text lookup and fills numbered placeholders into texts; Translated
 * returns the Chinese text while no lookup is set.
 */
#include "core/game/Texts.h"

#include <atomic>

namespace veltrix {

namespace {
// Atomic, so the lookup may be set and read without a lock.
std::atomic<TextLookup> currentLookup{nullptr};
} // namespace

void SetTextLookup(TextLookup lookup) {
    currentLookup.store(lookup);
}

std::string Translated(const char* group, const char* chinese) {
    const TextLookup lookup = currentLookup.load();
    return lookup ? lookup(group, chinese) : std::string(chinese);
}

std::string FillIn(const std::string& text, std::initializer_list<std::string> values) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        const auto index = static_cast<std::size_t>(next - '1');
        // "%2 of %1" with {"3", "5"} gives "5 of 3"; "%0" or a number past the values stays as
        // written.
        if (text[i] == '%' && next >= '1' && next <= '9' && index < values.size()) {
            // A value is put in once and never read again for placeholders.
            result += *(values.begin() + index);
            ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

} // namespace veltrix
