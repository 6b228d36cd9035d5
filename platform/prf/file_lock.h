// An exclusive advisory lock (flock) on a lock file, held for the lifetime
// of the object: writers of one profile take it around their
// read-modify-write so that none loses another's entries.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>

namespace tavro::prf {

class FileLock {
 public:
  // Creates the lock file when missing; waits up to `patience` for another
  // holder to let go. locked() tells whether the lock was obtained. Where
  // the folder takes no lock file, the lock is taken on `instead` (the
  // file that is guarded), as every writer there does the same. A lock file
  // that is not a regular file (a symbolic link planted where others may
  // write, a folder) is refused, never followed or created through.
  FileLock(const std::filesystem::path& lockFile, const std::filesystem::path& instead,
           std::chrono::milliseconds patience);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  bool locked() const { return fd_ >= 0; }
  // Why the lock was not obtained, naming the file; empty when it was.
  const std::string& failure() const { return failure_; }

 private:
  int fd_ = -1;
  std::string failure_;
};

}  // namespace tavro::prf
