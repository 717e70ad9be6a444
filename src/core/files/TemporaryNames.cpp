/*
 * One random_device, made on the first call, gives every 32-bit temporary tag.
 */
#include "core/files/TemporaryNames.h"

#include <random>

namespace veltrix {

std::uint32_t NewTemporaryTag() {
    static std::random_device device;
    return static_cast<std::uint32_t>(device());
}

} // namespace veltrix
