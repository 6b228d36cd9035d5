// The user profile file, parsed once and kept in memory: a query costs no
// file read, only a look at the file's identity, and the file is read again
// when another program changed it. Changes are made under the writers' lock
// with an atomic replace, so that concurrent writers lose nothing and a
// crash loses nothing.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>

#include "platform/prf/atomic_file.h"
#include "platform/prf/profile_document.h"

namespace tavro::prf {

class UserProfile {
 public:
  // Larger files are not profiles: they are refused rather than read, and
  // no change is written that would make the file one.
  static constexpr std::size_t kMaxBytes = std::size_t{16} << 20;

  explicit UserProfile(std::filesystem::path path) : path_(std::move(path)) {}

  // The current content; an empty document when there is no file yet, and
  // null when something is there that cannot be read. Valid until the next
  // call on this object.
  const ProfileDocument* read();
  // Reads, applies the change and writes the result back, all under the
  // lock; false when the file could not be read or written, in which case
  // it is left as it was.
  bool update(const std::function<void(ProfileDocument&)>& change);

  const std::filesystem::path& path() const { return path_; }

 private:
  // Brings doc_ up to date with the file; false when it cannot be read.
  bool refresh(const std::filesystem::path& file);
  void forget() { identity_.reset(); }
  // The first time the profile is opened, what a writer killed half-way
  // left beside it goes.
  void clearStaleTemporaries(const std::filesystem::path& file);

  std::filesystem::path path_;
  bool opened_ = false;
  std::optional<FileIdentity> identity_;  // of the file doc_ was read from
  ProfileDocument doc_;
};

// The profile the environment names now (see profile_path.h), kept with its
// parsed content while the environment names the same file; null when no
// home can be found at all.
UserProfile* CurrentUserProfile();

}  // namespace tavro::prf
