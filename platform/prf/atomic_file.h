// Whole-file reads and safe replacement: the new content goes to a
// temporary file in the same folder, is flushed to disk, and is renamed over
// the old file, so a reader sees either the old file or the new one, never a
// part, even when the writer dies half-way.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>

namespace tavro::prf {

enum class ReadStatus { Ok, Missing, Failed };

// What tells one version of a file from another without reading it: a
// rename gives a new inode, a write a new size or modification time, and
// anything that puts the old time back (cp -p, touch -r) a new change time.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  std::int64_t modifiedNs = 0;
  std::int64_t changedNs = 0;
  bool operator==(const FileIdentity&) const = default;
};

// Missing: there is no file. Failed: something is there that cannot be read
// as a regular file of at most maxBytes (a directory, a device, no
// permission, too large). identity, when given, receives the identity of the
// file as it was opened.
ReadStatus ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes, std::string& out,
                         FileIdentity* identity = nullptr);

// The identity of what path names now (links followed); Missing when there
// is nothing, Failed when it is not a regular file.
ReadStatus IdentifyFile(const std::filesystem::path& path, FileIdentity& identity);

// Replaces path's content; on any failure the old file is untouched and the
// reason comes back. The new file keeps the old one's permissions, owner and
// group. A file that is read-only (no write permission for this process, or
// no write bit at all, which binds root too) is not replaced. Where a
// temporary file cannot be made or given the old file's owner (a folder
// without write permission, a file shared by several users), a file that
// may be written is rewritten in place, and stderr says so once per process.
// The rewrite pads the new text with newlines to the old length and syncs
// it before it cuts the file, so that a writer killed before the cut leaves
// the new text and blank lines, never the old file's tail after it.
std::error_code ReplaceFile(const std::filesystem::path& path, std::string_view content);

// Removes temporary files that a writer killed half-way left beside path.
// Only call it while holding the writers' lock.
void RemoveStaleTemporaries(const std::filesystem::path& path);
// Whether any such file is there (no lock needed to look).
bool HasStaleTemporaries(const std::filesystem::path& path);

// Tests: called after the temporary file is complete and flushed and before
// it is renamed over the old file (a test kills the process here).
void SetBeforeRenameHookForTesting(std::function<void()> hook);
// Tests: called when an in-place rewrite has put the padded new text on
// disk and before it cuts the file to its new length.
void SetBeforeCutHookForTesting(std::function<void()> hook);
// Tests: how many times ReadWholeFile has read a file, in this process.
std::uint64_t WholeFileReadsForTesting();

}  // namespace tavro::prf
