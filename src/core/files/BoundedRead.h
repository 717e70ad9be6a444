#pragma once
// The read loops of a safe load, the same for every system; each system
// gives the one call that reads what is there.

#include <cstddef>

#include "core/files/SafeFile.h"

namespace veltrix {

// Fills `buffer` with `size` bytes, fewer only at the end of the file.
// `readSome(where, most)` reads up to `most` bytes to `where` and returns
// how many, 0 at the end; it throws a FileError when the read fails.
template <class ReadSome>
std::size_t ReadUpTo(char* buffer, std::size_t size, ReadSome&& readSome) {
    std::size_t filled = 0;
    while (filled < size) {
        const std::size_t got = readSome(buffer + filled, size - filled);
        if (got == 0) break;
        filled += got;
    }
    return filled;
}

// At most `limit` bytes; one byte more tells that the file goes on.
template <class ReadSome>
LoadedFile ReadAtMost(std::size_t limit, ReadSome&& readSome) {
    LoadedFile loaded;
    loaded.Bytes.resize(limit + 1);
    const std::size_t filled = ReadUpTo(loaded.Bytes.data(), loaded.Bytes.size(), readSome);
    loaded.CutShort = filled > limit;
    loaded.Bytes.resize(filled > limit ? limit : filled);
    return loaded;
}

} // namespace veltrix
