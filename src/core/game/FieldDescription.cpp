/*
 * Sorts a GameState into the phase the field shows and puts that phase into a sentence. A running
 * game is Playing or Paused by its Paused flag; otherwise TableEntry decides.
 */
#include "core/game/FieldDescription.h"

#include "core/game/Texts.h"

namespace veltrix {

FieldPhase PhaseOf(const GameState& state) {
    if (state.Running) return state.Paused ? FieldPhase::Paused : FieldPhase::Playing;
    switch (state.TableEntry) {
    case TableEntry::NoGame:
        return FieldPhase::NoGame;
    case TableEntry::Open:
        return FieldPhase::Stopped;
    case TableEntry::Due:
    case TableEntry::Taken:
        break;
    }
    // Due, Taken and any unnamed TableEntry value all end here as Over.
    return FieldPhase::Over;
}

std::string FieldDescription(FieldPhase phase, std::int32_t score, std::uint8_t level) {
    // Whole sentences, so that a translation may order them as it needs.
    std::string text;
    switch (phase) {
    case FieldPhase::NoGame:
        // NoGame has no score or level to fill in, so it returns at once.
        return Translated("Field", "没有进行中的游戏");
    case FieldPhase::Playing:
        text = Translated("Field", "得分：%1，第%2关，游戏进行中");
        break;
    case FieldPhase::Paused:
        text = Translated("Field", "得分：%1，第%2关，已暂停");
        break;
    case FieldPhase::Over:
        text = Translated("Field", "得分：%1，第%2关，游戏结束");
        break;
    case FieldPhase::Stopped:
        text = Translated("Field", "得分：%1，第%2关，游戏已停止");
        break;
    }
    // Every other phase shares the fill-in: the score goes in %1 and the level in %2.
    return FillIn(text, {std::to_string(score), std::to_string(static_cast<unsigned>(level))});
}

} // namespace veltrix
