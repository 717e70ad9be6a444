/*
 * Builds the window captions through Translated. RunningCaption puts the score in %1 and the
 * level, in decimal, in %2.
 */
#include "core/game/Captions.h"

#include "core/game/Texts.h"

namespace veltrix {

std::string StartCaption() {
    return Translated("Captions", "Veltrix(多媒体版)    得分:0    第1关");
}

std::string RunningCaption(std::int32_t score, std::uint8_t level) {
    return FillIn(Translated("Captions", "Veltrix(DirectX版)    得分：%1    第%2关"),
                  {std::to_string(score), std::to_string(static_cast<unsigned>(level))});
}

} // namespace veltrix
