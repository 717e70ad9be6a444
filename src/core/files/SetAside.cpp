/*
 * Tries the plain damaged name, then "-2", "-3" and so on. Only NameTaken moves to the next
 * number; Renamed returns the name, and Failed returns empty at once.
 */
#include "core/files/SetAside.h"

namespace veltrix {

std::string SetAsideDamaged(const std::string& path, const std::string& stamp, FileSystem& fs) {
    const std::string base = path + ".damaged-" + stamp;
    for (long number = 1;; ++number) {
        const std::string name = number == 1 ? base : base + "-" + std::to_string(number);
        switch (RenameWithoutReplacing(path, name, fs)) {
        case RenameOutcome::Renamed:
            return name;
        case RenameOutcome::NameTaken:
            continue;
        case RenameOutcome::Failed:
            return {};
        }
    }
}

} // namespace veltrix
