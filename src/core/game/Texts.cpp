#include "core/game/Texts.h"

#include <atomic>

namespace veltrix {

namespace {
std::atomic<TextLookup> currentLookup{nullptr};
} // namespace

void SetTextLookup(TextLookup lookup) {
    currentLookup.store(lookup);
}

std::string Translated(const char* group, const char* chinese) {
    const TextLookup lookup = currentLookup.load();
    return lookup ? lookup(group, chinese) : std::string(chinese);
}

} // namespace veltrix
