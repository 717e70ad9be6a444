#pragma once
// A damaged file of the player's is never deleted: it moves out of the way
// under a name that says when.

#include <string>

#include "core/files/SafeFile.h"

namespace veltrix {

// Renames `path` to the first free name of "<path>.damaged-<stamp>", "-2",
// "-3", ...: a name another copy takes at the same moment is passed over,
// never replaced. The new name, or empty when the file could not be moved.
std::string SetAsideDamaged(const std::string& path, const std::string& stamp, FileSystem& fs = SystemFileSystem());

} // namespace veltrix
