#pragma once
#include <cstdint>
#include <random>

#include "core/game/GamePorts.h"

namespace veltrix {

class SeededRandom final : public RandomSource {
public:
    explicit SeededRandom(std::uint64_t seed) : engine_(seed) {}
    // A seed from the clock, so each program start plays a different game.
    static std::uint64_t ClockSeed();
    int Next(int range) override;

private:
    std::mt19937_64 engine_;
};

} // namespace veltrix
