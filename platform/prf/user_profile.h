// The user profile file: read afresh for every query, so that changes made
// by other programs are seen; changed under the writers' lock with an atomic
// replace, so that concurrent writers lose nothing and a crash loses nothing.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>

#include "platform/prf/profile_document.h"

namespace tavro::prf {

class UserProfile {
 public:
  // Larger files are not profiles: they are refused rather than read.
  static constexpr std::size_t kMaxBytes = std::size_t{16} << 20;

  explicit UserProfile(std::filesystem::path path) : path_(std::move(path)) {}

  // The current content; an empty document when there is no file yet, and
  // nullopt when something is there that cannot be read.
  std::optional<ProfileDocument> read() const;
  // Reads, applies the change and writes the result back, all under the
  // lock; false when the file could not be read or written, in which case
  // it is left as it was.
  bool update(const std::function<void(ProfileDocument&)>& change) const;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The profile the environment names now (see profile_path.h).
std::optional<UserProfile> CurrentUserProfile();

}  // namespace tavro::prf
