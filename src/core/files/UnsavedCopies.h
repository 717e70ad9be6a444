#pragma once
// Names of the files a failed save keeps its new bytes in when they are all
// there is of them: "<path>.unsaved-<yyyyMMdd-HHmmss>", with "-2", "-3", ...
// when that name is taken. No clean-up ever takes such a file; only the
// player does.

#include <string>
#include <vector>

namespace veltrix {

// "20261213-011500" for the local time given.
std::string UnsavedStamp(int year, int month, int day, int hour, int minute, int second);

// The name for `path` at `stamp`; `number` 1 has no number appended.
std::string UnsavedName(const std::string& path, const std::string& stamp, int number);

// Of the names in the folder of `path`, whose own name is `name`, those kept
// for it, as paths built on `path`, newest first.
std::vector<std::string> UnsavedNamesNewestFirst(const std::string& path, const std::string& name,
                                                 const std::vector<std::string>& folderNames);

// The text of a failed save whose bytes went to `kept`.
std::string KeptSaveText(const std::string& failure, const std::string& kept);

} // namespace veltrix
