// Whole-file reads and atomic replacement: the new content goes to a
// temporary file in the same folder, is flushed to disk, and is renamed over
// the old file, so a reader sees either the old file or the new one, never a
// part, even when the writer dies half-way.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace tavro::prf {

enum class ReadStatus { Ok, Missing, Failed };

// Missing: there is no file. Failed: something is there that cannot be read
// as a regular file of at most maxBytes (a directory, a device, no
// permission, too large).
ReadStatus ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes, std::string& out);

// Replaces path's content; false (the old file untouched) on any failure.
bool ReplaceFile(const std::filesystem::path& path, std::string_view content);

// Removes temporary files that a writer killed half-way left beside path.
// Only call it while holding the writers' lock.
void RemoveStaleTemporaries(const std::filesystem::path& path);

// Tests: called after the temporary file is complete and flushed and before
// it is renamed over the old file (a test kills the process here).
void SetBeforeRenameHookForTesting(std::function<void()> hook);

}  // namespace tavro::prf
